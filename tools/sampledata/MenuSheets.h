// The cells of the front end's interface sheets: which sheet, where, what is
// drawn there. The generator paints from this table; the tests check that
// every cell of it is painted and lettered inside its bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "DdsWrite.h"

enum class MenuCellArt {
    Label,        // a list row or small label, left aligned
    LabelRight,   // a label before its value, right aligned
    Unit,         // dark letters after a value drawn in black
    Value,        // a value label, centred
    Caption,      // a screen caption, large
    Title,        // a title-strip title, slanted gold
    TextPanel,    // a framed panel with lines split at '|'
    Question,     // a question over YES and NO
    QuestionHead, // a question drawn over a question panel's answer strip
    Button,       // a button face: its word
    ButtonBase,
    ButtonPressed,
    Glow, // the row and option cursor
    Panel,
    EmblemPanel,  // the top-left panel and the caption frame's left end; text: the y it is drawn at
    CaptionFrame, // the caption frame, open on the left
    SolidPanel,
    Stripe,
    Separator,
    Header, // text "L", "M" or "R": the piece of the list header
    Frame,  // text "T", "M" or "B": a piece of the record frame and option box
    FrameRight,
    Highlight,
    AnswerHighlight, // the YES / NO marker
    Tab,             // a save slot's tab, behind its slot label
    SlotLabel,       // "SLOT n", centred on the tab
    Bar,
    Arrow,
    FishIcon,
    NameField,
    Slot,
    SpotPicture,  // text: the spot's number 0 to 4
    EventPicture, // text: the event entry 0 to 4
    CostBar,
};

struct MenuCell {
    const char* sheet;
    int x, y, w, h;
    MenuCellArt art;
    const char* text;
};

inline const std::vector<MenuCell>& MenuCells()
{
    using A = MenuCellArt;
    static const std::vector<MenuCell> cells = {
        // pb00: the chrome.
        {"pb00.dds", 0, 0, 168, 32, A::Glow, ""},
        {"pb00.dds", 169, 0, 11, 30, A::Stripe, ""},
        {"pb00.dds", 200, 0, 216, 40, A::Separator, ""},
        {"pb00.dds", 368, 48, 64, 48, A::Header, "L"},
        {"pb00.dds", 416, 0, 88, 48, A::Header, "M"},
        {"pb00.dds", 432, 48, 72, 48, A::Header, "R"},
        {"pb00.dds", 0, 40, 368, 80, A::CaptionFrame, ""},
        {"pb00.dds", 0, 120, 232, 144, A::EmblemPanel, "8"},
        {"pb00.dds", 0, 264, 232, 104, A::EmblemPanel, "9"},
        {"pb00.dds", 384, 96, 96, 40, A::ButtonBase, ""},
        {"pb00.dds", 384, 136, 96, 40, A::ButtonPressed, ""},
        {"pb00.dds", 484, 96, 16, 80, A::FrameRight, ""},
        {"pb00.dds", 232, 240, 40, 56, A::NameField, ""},
        {"pb00.dds", 272, 240, 40, 56, A::NameField, ""},
        {"pb00.dds", 312, 240, 40, 56, A::NameField, ""},
        {"pb00.dds", 232, 296, 40, 40, A::Slot, ""},
        {"pb00.dds", 272, 296, 40, 40, A::Highlight, ""},
        {"pb00.dds", 288, 376, 192, 40, A::Tab, ""},
        {"pb00.dds", 0, 368, 288, 32, A::Frame, "T"},
        {"pb00.dds", 0, 404, 288, 18, A::Frame, "M"},
        {"pb00.dds", 0, 424, 480, 64, A::Bar, ""},
        {"pb00.dds", 0, 480, 288, 32, A::Frame, "B"},
        {"pb00.dds", 384, 216, 96, 32, A::AnswerHighlight, ""},
        {"pb00.dds", 384, 176, 96, 40, A::Button, "QUIT"},
        {"pb00.dds", 352, 248, 96, 40, A::Button, "BACK"},
        {"pb00.dds", 288, 336, 96, 40, A::Button, "CLEAR"},
        {"pb00.dds", 311, 295, 96, 40, A::Button, "OK"},
        {"pb00.dds", 408, 296, 96, 40, A::Button, "SAVE"},

        // pb01: list rows, captions, titles and display values.
        {"pb01.dds", 0, 0, 144, 24, A::Label, "TOURNAMENT"},
        {"pb01.dds", 0, 24, 144, 24, A::Label, "EVENT"},
        {"pb01.dds", 0, 48, 144, 24, A::Label, "FREE FISHING"},
        {"pb01.dds", 0, 72, 144, 24, A::Label, "NORTH LAKE"},
        {"pb01.dds", 0, 96, 144, 24, A::Label, "SOUTH LAKE"},
        {"pb01.dds", 0, 120, 144, 24, A::Label, "ROOKIE  1000"},
        {"pb01.dds", 0, 144, 144, 24, A::Label, "AMATEUR  1500"},
        {"pb01.dds", 0, 168, 144, 24, A::Label, "CLUB  2000"},
        {"pb01.dds", 0, 192, 144, 24, A::Label, "PRO  3000"},
        {"pb01.dds", 0, 216, 144, 24, A::Label, "MASTERS  5000"},
        {"pb01.dds", 0, 434, 144, 24, A::Label, "FREE ENTRY"},
        {"pb01.dds", 0, 240, 144, 24, A::Label, "BASS HUNT"},
        {"pb01.dds", 0, 264, 144, 24, A::Label, "ANCHORED"},
        {"pb01.dds", 0, 288, 144, 24, A::Label, "ONE LURE"},
        {"pb01.dds", 0, 312, 144, 24, A::Label, "NO GAUGE"},
        {"pb01.dds", 0, 336, 144, 24, A::Label, "HEAVY BAG"},
        {"pb01.dds", 0, 360, 144, 24, A::Label, "WINDOW SIZE"},
        {"pb01.dds", 0, 384, 144, 24, A::Label, "SCREEN MODE"},
        {"pb01.dds", 0, 408, 144, 24, A::Label, "MUSIC"},
        {"pb01.dds", 144, 0, 288, 40, A::Caption, "MAIN MENU"},
        {"pb01.dds", 144, 64, 296, 48, A::Caption, "ENTER YOUR NAME"},
        {"pb01.dds", 144, 136, 296, 40, A::Caption, "CHOOSE A SPOT"},
        {"pb01.dds", 144, 200, 312, 40, A::Caption, "CHOOSE A RANK"},
        {"pb01.dds", 144, 264, 200, 48, A::Caption, "DISPLAY"},
        {"pb01.dds", 144, 336, 344, 48, A::Caption, "CHOOSE AN EVENT"},
        {"pb01.dds", 144, 408, 368, 48, A::Caption, "CATCH RECORDS"},
        {"pb01.dds", 144, 112, 184, 24, A::Title, "NAME ENTRY"},
        {"pb01.dds", 144, 40, 240, 24, A::Title, "TARNWICK BASS CLUB"},
        {"pb01.dds", 144, 240, 192, 24, A::Title, "TOURNAMENT"},
        {"pb01.dds", 144, 384, 184, 24, A::Title, "EVENTS"},
        {"pb01.dds", 144, 176, 200, 24, A::Title, "SPOT SELECT"},
        {"pb01.dds", 144, 312, 232, 24, A::Title, "DISPLAY SETTINGS"},
        {"pb01.dds", 144, 456, 176, 24, A::Title, "YOUR CATCHES"},
        {"pb01.dds", 344, 177, 120, 24, A::Value, "1280 x 1024"},
        {"pb01.dds", 344, 240, 120, 24, A::Value, "1280 x 960"},
        {"pb01.dds", 344, 264, 120, 24, A::Value, "1280 x 768"},
        {"pb01.dds", 344, 288, 120, 24, A::Value, "1280 x 720"},
        {"pb01.dds", 376, 312, 120, 24, A::Value, "1152 x 864"},
        {"pb01.dds", 328, 384, 120, 24, A::Value, "1024 x 768"},
        {"pb01.dds", 320, 456, 120, 24, A::Value, "848 x 480"},
        {"pb01.dds", 248, 480, 120, 24, A::Value, "800 x 600"},
        {"pb01.dds", 368, 480, 120, 24, A::Value, "640 x 480"},
        {"pb01.dds", 0, 480, 72, 24, A::Value, "WINDOW"},
        {"pb01.dds", 72, 480, 88, 24, A::Value, "FULL"}, // the screen mode "full screen": its cell is 88 wide
        {"pb01.dds", 160, 480, 40, 24, A::Value, "ON"},
        {"pb01.dds", 200, 480, 48, 24, A::Value, "OFF"},

        // pb02: descriptions, rank panels, questions and messages.
        {"pb02.dds", 0, 0, 328, 64, A::TextPanel, "TOURNAMENT|Pay the entry, beat 15 rivals, win points."},
        {"pb02.dds", 0, 64, 328, 64, A::TextPanel, "EVENT|Pick a goal and meet it before sunset."},
        {"pb02.dds", 0, 128, 328, 64, A::TextPanel, "FREE FISHING|Choose weather, fish and time of day."},
        {"pb02.dds", 0, 192, 176, 32, A::TextPanel, "ROOKIE CLASS"},
        {"pb02.dds", 0, 224, 176, 32, A::TextPanel, "CLUB CLASS"},
        {"pb02.dds", 0, 256, 176, 32, A::TextPanel, "PRO CLASS"},
        {"pb02.dds", 0, 288, 176, 32, A::TextPanel, "MASTERS CLASS"},
        {"pb02.dds", 0, 320, 328, 32, A::Label, "   ENTRY COST"},
        {"pb02.dds", 0, 352, 224, 56, A::Question, "PAY THE ENTRY?"},
        {"pb02.dds", 224, 352, 216, 56, A::Question, "ARE YOU SURE?"},
        {"pb02.dds", 0, 408, 352, 32, A::Label, "NORTH LAKE  -  2 SPOTS"},
        {"pb02.dds", 0, 440, 352, 32, A::Label, "SOUTH LAKE  -  3 SPOTS"},
        {"pb02.dds", 0, 472, 136, 24, A::Label, "POINTS"},
        {"pb02.dds", 136, 472, 40, 24, A::Unit, "PT"},
        {"pb02.dds", 176, 472, 216, 24, A::QuestionHead, "QUIT THE GAME?"},
        {"pb02.dds", 288, 296, 120, 24, A::QuestionHead, "QUIT?"},
        {"pb02.dds", 176, 192, 224, 24, A::QuestionHead, "SAVE BEFORE QUITTING?"},
        {"pb02.dds", 328, 0, 184, 24, A::Value, "SAVE HERE?"},
        {"pb02.dds", 328, 24, 184, 24, A::Value, "SAVED."},
        {"pb02.dds", 328, 48, 184, 24, A::Value, "LOAD THIS GAME?"},
        {"pb02.dds", 328, 72, 184, 24, A::Value, "LOADED."},
        {"pb02.dds", 328, 96, 184, 24, A::Value, "SAVE FAILED."},
        {"pb02.dds", 328, 144, 184, 24, A::Value, "OVERWRITE?"},
        {"pb02.dds", 328, 168, 184, 24, A::Value, "CLEAR THIS SLOT?"},
        {"pb02.dds", 176, 248, 184, 24, A::Value, "NO DATA"},
        {"pb02.dds", 176, 296, 56, 24, A::Value, "YES"},
        {"pb02.dds", 232, 296, 56, 24, A::Value, "NO"},

        // pb03: conditions, save slots, the first event.
        {"pb03.dds", 0, 0, 160, 48, A::Caption, "CONDITIONS"},
        {"pb03.dds", 160, 0, 232, 48, A::Caption, "SAVE GAME"},
        {"pb03.dds", 216, 48, 232, 48, A::Caption, "LOAD GAME"},
        {"pb03.dds", 0, 48, 216, 24, A::Title, "FREE FISHING"},
        {"pb03.dds", 144, 96, 224, 24, A::Title, "LOAD A SAVED GAME"},
        {"pb03.dds", 144, 120, 224, 24, A::Title, "SAVE YOUR GAME"},
        {"pb03.dds", 0, 72, 144, 24, A::Label, "WEATHER"},
        {"pb03.dds", 0, 96, 144, 24, A::Label, "FISH COUNT"},
        {"pb03.dds", 0, 120, 144, 24, A::Label, "TIME OF DAY"},
        {"pb03.dds", 0, 144, 96, 24, A::Value, "FINE"},
        {"pb03.dds", 0, 168, 96, 24, A::Value, "CLOUDY"},
        {"pb03.dds", 0, 192, 96, 24, A::Value, "RAIN"},
        {"pb03.dds", 0, 216, 96, 24, A::Value, "70 %"},
        {"pb03.dds", 0, 240, 96, 24, A::Value, "50 %"},
        {"pb03.dds", 0, 264, 96, 24, A::Value, "30 %"},
        {"pb03.dds", 0, 288, 96, 24, A::Value, "MORNING"},
        {"pb03.dds", 0, 312, 96, 24, A::Value, "MIDDAY"},
        {"pb03.dds", 0, 336, 96, 24, A::Value, "EVENING"},
        {"pb03.dds", 368, 96, 144, 24, A::SlotLabel, "SLOT 1"},
        {"pb03.dds", 368, 120, 144, 24, A::SlotLabel, "SLOT 2"},
        {"pb03.dds", 368, 144, 144, 24, A::SlotLabel, "SLOT 3"},
        {"pb03.dds", 96, 144, 96, 24, A::LabelRight, "POINTS"},
        {"pb03.dds", 96, 168, 96, 24, A::LabelRight, "TIME"},
        {"pb03.dds", 96, 192, 96, 24, A::LabelRight, "NAME"},
        {"pb03.dds", 192, 168, 256, 200, A::EventPicture, "0"},
        {"pb03.dds", 0, 368, 320, 24, A::Value, "LAND ONE LARGEMOUTH BASS"},
        {"pb03.dds", 0, 392, 320, 24, A::Value, "BRING IN EXACTLY 3000 G"},
        {"pb03.dds", 0, 416, 320, 24, A::Value, "BRING IN EXACTLY 4000 G"},
        {"pb03.dds", 0, 440, 320, 48, A::Panel, ""},

        // pb04: spots 0 and 1, arrows, captions, catch records.
        {"pb04.dds", 0, 0, 336, 256, A::SpotPicture, "0"},
        {"pb04.dds", 0, 256, 336, 256, A::SpotPicture, "1"},
        {"pb04.dds", 336, 0, 40, 32, A::Arrow, ""},
        {"pb04.dds", 376, 0, 104, 24, A::Value, "THE FALLS"},
        {"pb04.dds", 376, 24, 104, 24, A::Value, "WILLOWS"},
        {"pb04.dds", 376, 48, 104, 24, A::Value, "STONE DAM"},
        {"pb04.dds", 376, 72, 104, 24, A::Value, "OLD BRIDGE"},
        {"pb04.dds", 376, 96, 104, 24, A::Value, "PINE LAKE"},
        // The lure overlay's category labels: category c on row {8, 1, 9, 3, 2, 7, 0, 4, 6, 5}[c].
        {"pb04.dds", 336, 120, 168, 24, A::Label, "SPINNERBAIT"},     // row 0: category 6
        {"pb04.dds", 336, 144, 168, 24, A::Label, "FLOATING MINNOW"}, // row 1: category 1
        {"pb04.dds", 336, 168, 168, 24, A::Label, "MEDIUM DIVER"},    // row 2: category 4
        {"pb04.dds", 336, 192, 168, 24, A::Label, "DEEP CRANKBAIT"},  // row 3: category 3
        {"pb04.dds", 336, 216, 168, 24, A::Label, "RUBBER JIG"},      // row 4: category 7
        {"pb04.dds", 336, 240, 168, 24, A::Label, "SOFT STICK WORM"}, // row 5: category 9
        {"pb04.dds", 336, 264, 168, 24, A::Label, "CURLY-TAIL GRUB"}, // row 6: category 8
        {"pb04.dds", 336, 288, 168, 24, A::Label, "VIBRATION"},       // row 7: category 5
        {"pb04.dds", 336, 312, 168, 24, A::Label, "TOPWATER POPPER"}, // row 8: category 0
        {"pb04.dds", 336, 336, 168, 24, A::Label, "SHALLOW CRANK"},   // row 9: category 2
        {"pb04.dds", 336, 360, 168, 24, A::Label, "LARGEMOUTH"},
        {"pb04.dds", 336, 384, 168, 24, A::Label, "SMALLMOUTH"},
        {"pb04.dds", 336, 408, 168, 24, A::Label, "BLUEGILL"},
        {"pb04.dds", 336, 432, 168, 24, A::Label, "TROUT"},
        {"pb04.dds", 336, 456, 48, 24, A::Value, "COUNT"},
        {"pb04.dds", 384, 456, 24, 24, A::FishIcon, ""},
        {"pb04.dds", 336, 480, 80, 24, A::Value, "LONGEST"},
        {"pb04.dds", 416, 480, 80, 24, A::Value, "HEAVIEST"},

        // pb05 and pb06: spots 2 to 4, event titles, the free rank.
        {"pb05.dds", 0, 0, 336, 256, A::SpotPicture, "2"},
        {"pb05.dds", 0, 256, 336, 256, A::SpotPicture, "3"},
        {"pb06.dds", 0, 0, 336, 256, A::SpotPicture, "4"},
        {"pb06.dds", 0, 256, 328, 24, A::Title, "BASS HUNT"},
        {"pb06.dds", 0, 280, 328, 24, A::Title, "ANCHORED BOAT"},
        {"pb06.dds", 0, 304, 328, 24, A::Title, "ONE LURE"},
        {"pb06.dds", 0, 328, 328, 24, A::Title, "NO TENSION GAUGE"},
        {"pb06.dds", 0, 352, 328, 24, A::Title, "HEAVY BAG"},
        {"pb06.dds", 0, 376, 328, 120, A::TextPanel,
         "PRACTICE DAY|No entry and no prize:|fish the lake at your own pace."},

        // pb07: the other four events' pictures.
        {"pb07.dds", 0, 0, 256, 200, A::EventPicture, "1"},
        {"pb07.dds", 256, 200, 256, 200, A::EventPicture, "2"},
        {"pb07.dds", 0, 200, 256, 200, A::EventPicture, "3"},
        {"pb07.dds", 256, 0, 256, 200, A::EventPicture, "4"},
    };
    return cells;
}

// The sheet painted from the table, 512 by 512 unless asked otherwise.
SampleImage BuildMenuSheet(const char* sheet, uint32_t width = 512, uint32_t height = 512);
