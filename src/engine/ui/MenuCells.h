// The cells of the menu sheets (pb00 to pb07, 512 by 512 texels) that the
// front end, the lure overlay and the pause confirm dialog draw from: which
// sheet, where, and what is painted there. They take their sprites' texture
// rectangles from this table and the sample-data generator paints the sheets
// from it, so a cell is lettered where it is drawn. Where two cells overlap,
// the later row is painted last.
#pragma once

#include <cstdint>

// What the generator paints in a cell.
enum class MenuCellArt {
    // The art steers painting alone: CellUV reads a cell's rectangle and looks at neither its art
    // nor its text.
    Label,        // a list row or small label, left aligned
    // The ten cells of this art are 24 texels high, the same as a Label row, so both parts share
    // the height of one row.
    LureLabel,    // a lure's name over where it runs and when it works, split at '|'
    LabelRight,   // a label before its value, right aligned
    Unit,         // dark letters after a value drawn in black
    Value,        // a value label, centred
    // Its one cell holds 32 characters in the same 184 by 24 texels that "SAVED." has, which is
    // why it can't use the size of a Value.
    Notice,       // a message longer than a value, centred in the same room at a size of its own
    Caption,      // a screen caption, large
    Title,        // a title-strip title, slanted gold
    TextPanel,    // a framed panel with lines split at '|'
    // The cells of this art are 56 rows high. The lowest 32 are the answers that AnswerStripOf
    // cuts out, which leaves 24 for the question.
    Question,     // a question over YES and NO
    // These cells are 24 rows high, so one of them above a 32-row answer strip fills the same 56
    // rows as a whole Question cell.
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
    // Here the text selects a piece and is not lettering. The pieces are 64, 88 and 72 texels wide
    // but share a height of 48, so they can join in one row.
    Header, // text "L", "M" or "R": the piece of the list header
    // The top and bottom pieces are 32 rows high and the middle one 18, all 288 wide, so they
    // stack without a step at the sides.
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
    // The digit comes from the row's text and not from its id: the ids of the five spots are not
    // consecutive.
    SpotPicture,  // text: the spot's number 0 to 4
    EventPicture, // text: the event entry 0 to 4
    CostBar,
};

// The values count up from 0 without gaps and are the indices into kMenuCells, so a new id must go
// in at the same place in both lists. The order inside a group matters too: MenuCellOf(first, i)
// walks along the ids, and a cell inserted in the middle of such a run shifts what every later
// offset finds. An offset says nothing about the place on the sheet, which comes from the table
// row alone.
enum MenuCellId : int32_t {
    // pb00
    CELL_GLOW,
    CELL_STRIPE,
    CELL_SEPARATOR,
    // The three pieces follow each other by id, left to right, but not on the sheet: the middle
    // one lies at y 0, above the other two at y 48.
    CELL_HEADER_LEFT,
    CELL_HEADER_MIDDLE,
    CELL_HEADER_RIGHT,
    CELL_CAPTION_FRAME,
    // Tall and short share a width of 232 and differ in height, 144 against 104. Their table
    // texts, "8" and "9", are drawing positions, so a change there moves the panel's art and
    // letters nothing.
    CELL_EMBLEM_PANEL_TALL,
    CELL_EMBLEM_PANEL_SHORT,
    CELL_BUTTON_BASE,
    CELL_BUTTON_PRESSED,
    CELL_FRAME_RIGHT,
    // Left, middle and right lie side by side at x 232, 272 and 312, each 40 wide, so the right
    // edge of one is the left edge of the next.
    CELL_NAME_FIELD_LEFT,
    CELL_NAME_FIELD_MIDDLE,
    CELL_NAME_FIELD_RIGHT,
    CELL_SLOT,
    CELL_HIGHLIGHT,
    CELL_TAB,
    // CELL_BAR stands between the middle and the bottom piece. The bottom is therefore this id +
    // 3, and an offset of 2 would give the bar.
    CELL_FRAME_TOP,
    CELL_FRAME_MIDDLE,
    CELL_BAR,
    // The bar covers rows 424 to 487 and this piece starts at row 480, so they share eight rows
    // over the piece's full width. This row comes later in the table and its paint stays on top
    // there.
    CELL_FRAME_BOTTOM,
    CELL_ANSWER_HIGHLIGHT,
    // The five button words are one run of ids but lie scattered over the sheet. Each is 96 by 40,
    // the size of CELL_BUTTON_BASE and CELL_BUTTON_PRESSED, so a word covers a face exactly when
    // both are drawn at the same place and scale.
    CELL_BUTTON_QUIT,
    CELL_BUTTON_BACK,
    CELL_BUTTON_CLEAR,
    // At (311, 295) this cell overlaps its neighbours by one texel: its top row lies in the last
    // row of CELL_NAME_FIELD_RIGHT, and its left column in the last column of CELL_HIGHLIGHT.
    // Being later in the table, it keeps its own edge whole.
    CELL_BUTTON_OK,
    CELL_BUTTON_SAVE,
    // pb01
    CELL_ROW_TOURNAMENT,
    CELL_ROW_EVENT,
    CELL_ROW_FREE_FISHING,
    CELL_ROW_NORTH_LAKE,
    CELL_ROW_SOUTH_LAKE,
    // The five paid ranks are a run in order of rising cost, 1000 to 5000. The costs are painted
    // letters, so a changed price needs a changed text too.
    CELL_ROW_ROOKIE,
    CELL_ROW_AMATEUR,
    CELL_ROW_CLUB,
    CELL_ROW_PRO,
    CELL_ROW_MASTERS,
    // Offset 5 from CELL_ROW_ROOKIE, but it lies at y 434, away from the others. The rule y = 120
    // + 24 * i would give 240, which is BASS HUNT, so the place has to be read from the table.
    CELL_ROW_FREE_ENTRY,
    // These five rows are in the same order as the five titles from CELL_TITLE_BASS_HUNT, so one
    // event index serves both runs. CELL_ROW_NO_GAUGE is offset 3 here, as
    // CELL_TITLE_NO_TENSION_GAUGE is there.
    CELL_ROW_BASS_HUNT,
    CELL_ROW_ANCHORED,
    CELL_ROW_ONE_LURE,
    CELL_ROW_NO_GAUGE,
    CELL_ROW_HEAVY_BAG,
    CELL_ROW_WINDOW_SIZE,
    CELL_ROW_SCREEN_MODE,
    CELL_ROW_MUSIC,
    CELL_CAPTION_MAIN_MENU,
    CELL_CAPTION_ENTER_YOUR_NAME,
    CELL_CAPTION_CHOOSE_A_SPOT,
    CELL_CAPTION_CHOOSE_A_RANK,
    CELL_CAPTION_DISPLAY,
    CELL_CAPTION_CHOOSE_AN_EVENT,
    CELL_CAPTION_CATCH_RECORDS,
    CELL_TITLE_NAME_ENTRY,
    CELL_TITLE_TARNWICK_BASS_CLUB,
    CELL_TITLE_TOURNAMENT,
    CELL_TITLE_EVENTS,
    CELL_TITLE_SPOT_SELECT,
    CELL_TITLE_DISPLAY_SETTINGS,
    CELL_TITLE_YOUR_CATCHES,
    // The nine sizes run from the largest width down. They are fitted into gaps between captions
    // and titles, so neither x nor y follows from the index: offset 4 is 1152 x 864 at (376, 312),
    // offset 5 is 1024 x 768 at (328, 384). This first one reaches down to row 200, the top row of
    // CELL_CAPTION_CHOOSE_A_RANK, and is painted after it.
    CELL_SIZE_1280_1024,
    CELL_SIZE_1280_960,
    CELL_SIZE_1280_768,
    CELL_SIZE_1280_720,
    CELL_SIZE_1152_864,
    CELL_SIZE_1024_768,
    CELL_SIZE_848_480,
    CELL_SIZE_800_600,
    CELL_SIZE_640_480,
    // The four values have widths of their own, 72, 88, 40 and 48, so code that centres one must
    // use the width of its row and not a common one.
    CELL_VALUE_WINDOW,
    CELL_VALUE_FULL,
    CELL_VALUE_ON,
    CELL_VALUE_OFF,
    // pb02
    CELL_PANEL_TOURNAMENT,
    // The three descriptions keep the order of CELL_ROW_TOURNAMENT, CELL_ROW_EVENT and
    // CELL_ROW_FREE_FISHING, so offsets 0 to 2 mean the same choice in both runs.
    CELL_PANEL_EVENT,
    CELL_PANEL_FREE_FISHING,
    // There are four class panels against five paid ranks, with none for AMATEUR. A rank's offset
    // can't be used here unchanged: offset 1 is AMATEUR among the rows but CLUB CLASS among the
    // panels.
    CELL_PANEL_ROOKIE_CLASS,
    CELL_PANEL_CLUB_CLASS,
    CELL_PANEL_PRO_CLASS,
    CELL_PANEL_MASTERS_CLASS,
    CELL_ENTRY_COST,
    // This cell spans rows 352 to 407, so its answers are rows 376 to 407.
    // CELL_QUESTION_ARE_YOU_SURE has the same y and height and gives the same rows, but its strip
    // is 216 wide instead of 224.
    CELL_QUESTION_PAY_THE_ENTRY,
    CELL_QUESTION_ARE_YOU_SURE,
    CELL_LAKE_NORTH_SPOTS,
    CELL_LAKE_SOUTH_SPOTS,
    CELL_POINTS_CAPTION,
    // Starts at x 136, where CELL_POINTS_CAPTION ends, on the same rows. The two are separate
    // cells, so a number can be drawn between them.
    CELL_UNIT_PT,
    CELL_QUESTION_HEAD_QUIT_THE_GAME,
    CELL_QUESTION_HEAD_QUIT,
    CELL_QUESTION_HEAD_SAVE_BEFORE_QUITTING,
    // The messages from here to CELL_VALUE_CLEAR_THIS_SLOT lie in one column at x 328, 24 rows
    // each, and end exactly at the sheet's right edge. The column has one foreign cell: y 120,
    // after SAVE FAILED., belongs to CELL_NOTICE_SAVE_KEPT_ASIDE, so OVERWRITE? is at offset 5 but
    // at y 144.
    CELL_VALUE_SAVE_HERE,
    CELL_VALUE_SAVED,
    CELL_VALUE_LOAD_THIS_GAME,
    CELL_VALUE_LOADED,
    CELL_VALUE_SAVE_FAILED,
    CELL_VALUE_OVERWRITE,
    CELL_VALUE_CLEAR_THIS_SLOT,
    // Same size as the messages before it but at (176, 248), outside their column.
    CELL_VALUE_NO_DATA,
    CELL_NOTICE_SAVE_KEPT_ASIDE,
    // Separate words of 56 by 24. The YES and NO inside a Question cell are painted with that cell
    // and don't come from here.
    CELL_VALUE_YES,
    CELL_VALUE_NO,
    // pb03
    CELL_CAPTION_CONDITIONS,
    CELL_CAPTION_SAVE_GAME,
    CELL_CAPTION_LOAD_GAME,
    CELL_TITLE_FREE_FISHING,
    CELL_TITLE_LOAD_A_SAVED_GAME,
    CELL_TITLE_SAVE_YOUR_GAME,
    CELL_ROW_WEATHER,
    CELL_ROW_FISH_COUNT,
    CELL_ROW_TIME_OF_DAY,
    CELL_VALUE_FINE,
    // Weather, fish count and time of day have three values each, and the nine ids follow each
    // other from CELL_VALUE_FINE. Choice c of condition r is therefore offset 3r + c: the middle
    // fish count is 3 * 1 + 1 = 4, which is 50 % at y 144 + 4 * 24 = 240.
    CELL_VALUE_CLOUDY,
    CELL_VALUE_RAIN,
    CELL_VALUE_FISH_70,
    // The fish counts go down, 70, 50, 30, so a higher offset means fewer fish.
    CELL_VALUE_FISH_50,
    CELL_VALUE_FISH_30,
    CELL_VALUE_MORNING,
    CELL_VALUE_MIDDAY,
    CELL_VALUE_EVENING,
    // The offset starts at 0 while the painted number starts at 1: offset 2 is SLOT 3.
    CELL_SLOT_LABEL_SLOT_1,
    CELL_SLOT_LABEL_SLOT_2,
    CELL_SLOT_LABEL_SLOT_3,
    CELL_LABEL_POINTS,
    CELL_LABEL_TIME,
    CELL_LABEL_NAME,
    // The other four event pictures are at the end of the list, on pb07. This id + 1 is
    // CELL_GOAL_ONE_BASS and not picture 1, so event 0 needs a case of its own when a picture is
    // chosen by index.
    CELL_EVENT_PICTURE_0,
    // Three goal lines stand against five events, so an event's index is not an offset into this
    // run; offset 3 is already CELL_GOAL_FRAME.
    CELL_GOAL_ONE_BASS,
    CELL_GOAL_3000_G,
    CELL_GOAL_4000_G,
    CELL_GOAL_FRAME,
    // pb04
    CELL_SPOT_PICTURE_0,
    // The run of spot pictures breaks here, as the next id is CELL_ARROW. Spots 2, 3 and 4 follow
    // each other again from CELL_SPOT_PICTURE_2, even though the last of them is on another sheet.
    CELL_SPOT_PICTURE_1,
    CELL_ARROW,
    // The five spot names are an unbroken run, unlike the pictures, so a spot's index 0 to 4 can
    // be added to this id directly.
    CELL_VALUE_THE_FALLS,
    CELL_VALUE_WILLOWS,
    CELL_VALUE_STONE_DAM,
    CELL_VALUE_OLD_BRIDGE,
    CELL_VALUE_PINE_LAKE,
    // These ten ids are in the order of the rows, which is not that of the lure categories. A
    // category goes through the row list beside the table first: category 0 is on row 8, and this
    // id + 8 is TOPWATER POPPER at y 120 + 8 * 24 = 312. Sorting the ids by category would put the
    // wrong name on nearly every lure unless that list changed too.
    CELL_ROW_SPINNERBAIT,
    CELL_ROW_FLOATING_MINNOW,
    CELL_ROW_MEDIUM_DIVER,
    CELL_ROW_DEEP_CRANKBAIT,
    CELL_ROW_RUBBER_JIG,
    CELL_ROW_SOFT_STICK_WORM,
    CELL_ROW_CURLY_TAIL_GRUB,
    CELL_ROW_VIBRATION,
    CELL_ROW_TOPWATER_POPPER,
    CELL_ROW_SHALLOW_CRANK,
    // The four fish are a run of their own right after the ten lures, so a lure row of 10 would
    // show LARGEMOUTH instead of failing.
    CELL_ROW_LARGEMOUTH,
    CELL_ROW_SMALLMOUTH,
    CELL_ROW_BLUEGILL,
    CELL_ROW_TROUT,
    // The painted word COUNT, a cell like the others. The number of cells is MENU_CELL_COUNT.
    CELL_VALUE_COUNT,
    CELL_FISH_ICON,
    CELL_VALUE_LONGEST,
    CELL_VALUE_HEAVIEST,
    // pb05
    CELL_SPOT_PICTURE_2,
    // Both pictures on this sheet are 336 by 256, one above the other, and together they use its
    // full height of 512.
    CELL_SPOT_PICTURE_3,
    // pb06
    CELL_SPOT_PICTURE_4,
    CELL_TITLE_BASS_HUNT,
    CELL_TITLE_ANCHORED_BOAT,
    CELL_TITLE_ONE_LURE,
    CELL_TITLE_NO_TENSION_GAUGE,
    CELL_TITLE_HEAVY_BAG,
    // Its text has two bars and so three lines, in a cell 120 rows high; the single-line class
    // panels have 32.
    CELL_PANEL_PRACTICE_DAY,
    // pb07
    CELL_EVENT_PICTURE_1,
    // Picture n is this id + n - 1, for n from 1 to 4. The sheet is not filled in reading order:
    // picture 4 is at the top right and picture 2 below it.
    CELL_EVENT_PICTURE_2,
    CELL_EVENT_PICTURE_3,
    CELL_EVENT_PICTURE_4,
    // Stays last: it sizes kMenuCells and bounds the id check, and as an index it is one past the
    // end.
    MENU_CELL_COUNT
};

// A plain record that can be built and copied at compile time. Its two pointers refer to string
// literals, which live as long as the program, so a copy owns nothing and there is nothing to
// free.
struct MenuCell {
    // Repeats the row's own index, which lets MenuCellsInIdOrder find a row in the wrong place.
    MenuCellId id;
    const char* sheet;
    // x and y are the top left texel; x + w and y + h are the first column and row after the cell,
    // and may equal 512.
    int32_t x, y, w, h; // texels
    MenuCellArt art;
    // What it means depends on the art: lettering, a piece such as "L", a picture's number or a
    // position. It is empty, not null, where the art needs none.
    const char* text;
};

// Every cell, in the order of MenuCellId.
inline constexpr MenuCell kMenuCells[MENU_CELL_COUNT] = {
    // pb00: the chrome.
    {CELL_GLOW, "pb00.dds", 0, 0, 168, 32, MenuCellArt::Glow, ""},
    {CELL_STRIPE, "pb00.dds", 169, 0, 11, 30, MenuCellArt::Stripe, ""},
    {CELL_SEPARATOR, "pb00.dds", 200, 0, 216, 40, MenuCellArt::Separator, ""},
    {CELL_HEADER_LEFT, "pb00.dds", 368, 48, 64, 48, MenuCellArt::Header, "L"},
    {CELL_HEADER_MIDDLE, "pb00.dds", 416, 0, 88, 48, MenuCellArt::Header, "M"},
    {CELL_HEADER_RIGHT, "pb00.dds", 432, 48, 72, 48, MenuCellArt::Header, "R"},
    {CELL_CAPTION_FRAME, "pb00.dds", 0, 40, 368, 80, MenuCellArt::CaptionFrame, ""},
    {CELL_EMBLEM_PANEL_TALL, "pb00.dds", 0, 120, 232, 144, MenuCellArt::EmblemPanel, "8"},
    {CELL_EMBLEM_PANEL_SHORT, "pb00.dds", 0, 264, 232, 104, MenuCellArt::EmblemPanel, "9"},
    {CELL_BUTTON_BASE, "pb00.dds", 384, 96, 96, 40, MenuCellArt::ButtonBase, ""},
    {CELL_BUTTON_PRESSED, "pb00.dds", 384, 136, 96, 40, MenuCellArt::ButtonPressed, ""},
    {CELL_FRAME_RIGHT, "pb00.dds", 484, 96, 16, 80, MenuCellArt::FrameRight, ""},
    {CELL_NAME_FIELD_LEFT, "pb00.dds", 232, 240, 40, 56, MenuCellArt::NameField, ""},
    {CELL_NAME_FIELD_MIDDLE, "pb00.dds", 272, 240, 40, 56, MenuCellArt::NameField, ""},
    {CELL_NAME_FIELD_RIGHT, "pb00.dds", 312, 240, 40, 56, MenuCellArt::NameField, ""},
    {CELL_SLOT, "pb00.dds", 232, 296, 40, 40, MenuCellArt::Slot, ""},
    {CELL_HIGHLIGHT, "pb00.dds", 272, 296, 40, 40, MenuCellArt::Highlight, ""},
    {CELL_TAB, "pb00.dds", 288, 376, 192, 40, MenuCellArt::Tab, ""},
    {CELL_FRAME_TOP, "pb00.dds", 0, 368, 288, 32, MenuCellArt::Frame, "T"},
    {CELL_FRAME_MIDDLE, "pb00.dds", 0, 404, 288, 18, MenuCellArt::Frame, "M"},
    {CELL_BAR, "pb00.dds", 0, 424, 480, 64, MenuCellArt::Bar, ""},
    {CELL_FRAME_BOTTOM, "pb00.dds", 0, 480, 288, 32, MenuCellArt::Frame, "B"},
    {CELL_ANSWER_HIGHLIGHT, "pb00.dds", 384, 216, 96, 32, MenuCellArt::AnswerHighlight, ""},
    {CELL_BUTTON_QUIT, "pb00.dds", 384, 176, 96, 40, MenuCellArt::Button, "QUIT"},
    {CELL_BUTTON_BACK, "pb00.dds", 352, 248, 96, 40, MenuCellArt::Button, "BACK"},
    {CELL_BUTTON_CLEAR, "pb00.dds", 288, 336, 96, 40, MenuCellArt::Button, "CLEAR"},
    {CELL_BUTTON_OK, "pb00.dds", 311, 295, 96, 40, MenuCellArt::Button, "OK"},
    {CELL_BUTTON_SAVE, "pb00.dds", 408, 296, 96, 40, MenuCellArt::Button, "SAVE"},

    // pb01: list rows, captions, titles and display values.
    {CELL_ROW_TOURNAMENT, "pb01.dds", 0, 0, 144, 24, MenuCellArt::Label, "TOURNAMENT"},
    {CELL_ROW_EVENT, "pb01.dds", 0, 24, 144, 24, MenuCellArt::Label, "EVENT"},
    {CELL_ROW_FREE_FISHING, "pb01.dds", 0, 48, 144, 24, MenuCellArt::Label, "FREE FISHING"},
    {CELL_ROW_NORTH_LAKE, "pb01.dds", 0, 72, 144, 24, MenuCellArt::Label, "NORTH LAKE"},
    {CELL_ROW_SOUTH_LAKE, "pb01.dds", 0, 96, 144, 24, MenuCellArt::Label, "SOUTH LAKE"},
    {CELL_ROW_ROOKIE, "pb01.dds", 0, 120, 144, 24, MenuCellArt::Label, "ROOKIE  1000"},
    {CELL_ROW_AMATEUR, "pb01.dds", 0, 144, 144, 24, MenuCellArt::Label, "AMATEUR  1500"},
    {CELL_ROW_CLUB, "pb01.dds", 0, 168, 144, 24, MenuCellArt::Label, "CLUB  2000"},
    {CELL_ROW_PRO, "pb01.dds", 0, 192, 144, 24, MenuCellArt::Label, "PRO  3000"},
    {CELL_ROW_MASTERS, "pb01.dds", 0, 216, 144, 24, MenuCellArt::Label, "MASTERS  5000"},
    {CELL_ROW_FREE_ENTRY, "pb01.dds", 0, 434, 144, 24, MenuCellArt::Label, "FREE ENTRY"},
    {CELL_ROW_BASS_HUNT, "pb01.dds", 0, 240, 144, 24, MenuCellArt::Label, "BASS HUNT"},
    {CELL_ROW_ANCHORED, "pb01.dds", 0, 264, 144, 24, MenuCellArt::Label, "ANCHORED"},
    {CELL_ROW_ONE_LURE, "pb01.dds", 0, 288, 144, 24, MenuCellArt::Label, "ONE LURE"},
    {CELL_ROW_NO_GAUGE, "pb01.dds", 0, 312, 144, 24, MenuCellArt::Label, "NO GAUGE"},
    {CELL_ROW_HEAVY_BAG, "pb01.dds", 0, 336, 144, 24, MenuCellArt::Label, "HEAVY BAG"},
    {CELL_ROW_WINDOW_SIZE, "pb01.dds", 0, 360, 144, 24, MenuCellArt::Label, "WINDOW SIZE"},
    {CELL_ROW_SCREEN_MODE, "pb01.dds", 0, 384, 144, 24, MenuCellArt::Label, "SCREEN MODE"},
    {CELL_ROW_MUSIC, "pb01.dds", 0, 408, 144, 24, MenuCellArt::Label, "MUSIC"},
    {CELL_CAPTION_MAIN_MENU, "pb01.dds", 144, 0, 288, 40, MenuCellArt::Caption, "MAIN MENU"},
    {CELL_CAPTION_ENTER_YOUR_NAME, "pb01.dds", 144, 64, 296, 48, MenuCellArt::Caption, "ENTER YOUR NAME"},
    {CELL_CAPTION_CHOOSE_A_SPOT, "pb01.dds", 144, 136, 296, 40, MenuCellArt::Caption, "CHOOSE A SPOT"},
    {CELL_CAPTION_CHOOSE_A_RANK, "pb01.dds", 144, 200, 312, 40, MenuCellArt::Caption, "CHOOSE A RANK"},
    {CELL_CAPTION_DISPLAY, "pb01.dds", 144, 264, 200, 48, MenuCellArt::Caption, "DISPLAY"},
    {CELL_CAPTION_CHOOSE_AN_EVENT, "pb01.dds", 144, 336, 344, 48, MenuCellArt::Caption, "CHOOSE AN EVENT"},
    {CELL_CAPTION_CATCH_RECORDS, "pb01.dds", 144, 408, 368, 48, MenuCellArt::Caption, "CATCH RECORDS"},
    {CELL_TITLE_NAME_ENTRY, "pb01.dds", 144, 112, 184, 24, MenuCellArt::Title, "NAME ENTRY"},
    {CELL_TITLE_TARNWICK_BASS_CLUB, "pb01.dds", 144, 40, 240, 24, MenuCellArt::Title, "TARNWICK BASS CLUB"},
    {CELL_TITLE_TOURNAMENT, "pb01.dds", 144, 240, 192, 24, MenuCellArt::Title, "TOURNAMENT"},
    {CELL_TITLE_EVENTS, "pb01.dds", 144, 384, 184, 24, MenuCellArt::Title, "EVENTS"},
    {CELL_TITLE_SPOT_SELECT, "pb01.dds", 144, 176, 200, 24, MenuCellArt::Title, "SPOT SELECT"},
    {CELL_TITLE_DISPLAY_SETTINGS, "pb01.dds", 144, 312, 232, 24, MenuCellArt::Title, "DISPLAY SETTINGS"},
    {CELL_TITLE_YOUR_CATCHES, "pb01.dds", 144, 456, 176, 24, MenuCellArt::Title, "YOUR CATCHES"},
    {CELL_SIZE_1280_1024, "pb01.dds", 344, 177, 120, 24, MenuCellArt::Value, "1280 x 1024"},
    {CELL_SIZE_1280_960, "pb01.dds", 344, 240, 120, 24, MenuCellArt::Value, "1280 x 960"},
    {CELL_SIZE_1280_768, "pb01.dds", 344, 264, 120, 24, MenuCellArt::Value, "1280 x 768"},
    {CELL_SIZE_1280_720, "pb01.dds", 344, 288, 120, 24, MenuCellArt::Value, "1280 x 720"},
    {CELL_SIZE_1152_864, "pb01.dds", 376, 312, 120, 24, MenuCellArt::Value, "1152 x 864"},
    {CELL_SIZE_1024_768, "pb01.dds", 328, 384, 120, 24, MenuCellArt::Value, "1024 x 768"},
    {CELL_SIZE_848_480, "pb01.dds", 320, 456, 120, 24, MenuCellArt::Value, "848 x 480"},
    {CELL_SIZE_800_600, "pb01.dds", 248, 480, 120, 24, MenuCellArt::Value, "800 x 600"},
    {CELL_SIZE_640_480, "pb01.dds", 368, 480, 120, 24, MenuCellArt::Value, "640 x 480"},
    {CELL_VALUE_WINDOW, "pb01.dds", 0, 480, 72, 24, MenuCellArt::Value, "WINDOW"},
    {CELL_VALUE_FULL, "pb01.dds", 72, 480, 88, 24, MenuCellArt::Value,
     "FULL"}, // the screen mode "full screen": its cell is 88 wide
    {CELL_VALUE_ON, "pb01.dds", 160, 480, 40, 24, MenuCellArt::Value, "ON"},
    {CELL_VALUE_OFF, "pb01.dds", 200, 480, 48, 24, MenuCellArt::Value, "OFF"},

    // pb02: descriptions, rank panels, questions and messages.
    {CELL_PANEL_TOURNAMENT, "pb02.dds", 0, 0, 328, 64, MenuCellArt::TextPanel,
     "TOURNAMENT|Pay the entry, beat 15 rivals, win points."},
    {CELL_PANEL_EVENT, "pb02.dds", 0, 64, 328, 64, MenuCellArt::TextPanel,
     "EVENT|Pick a goal and meet it before sunset."},
    {CELL_PANEL_FREE_FISHING, "pb02.dds", 0, 128, 328, 64, MenuCellArt::TextPanel,
     "FREE FISHING|Choose weather, fish and time of day."},
    {CELL_PANEL_ROOKIE_CLASS, "pb02.dds", 0, 192, 176, 32, MenuCellArt::TextPanel, "ROOKIE CLASS"},
    {CELL_PANEL_CLUB_CLASS, "pb02.dds", 0, 224, 176, 32, MenuCellArt::TextPanel, "CLUB CLASS"},
    {CELL_PANEL_PRO_CLASS, "pb02.dds", 0, 256, 176, 32, MenuCellArt::TextPanel, "PRO CLASS"},
    {CELL_PANEL_MASTERS_CLASS, "pb02.dds", 0, 288, 176, 32, MenuCellArt::TextPanel, "MASTERS CLASS"},
    {CELL_ENTRY_COST, "pb02.dds", 0, 320, 328, 32, MenuCellArt::Label, "   ENTRY COST"},
    {CELL_QUESTION_PAY_THE_ENTRY, "pb02.dds", 0, 352, 224, 56, MenuCellArt::Question, "PAY THE ENTRY?"},
    {CELL_QUESTION_ARE_YOU_SURE, "pb02.dds", 224, 352, 216, 56, MenuCellArt::Question, "ARE YOU SURE?"},
    {CELL_LAKE_NORTH_SPOTS, "pb02.dds", 0, 408, 352, 32, MenuCellArt::Label, "NORTH LAKE  -  2 SPOTS"},
    {CELL_LAKE_SOUTH_SPOTS, "pb02.dds", 0, 440, 352, 32, MenuCellArt::Label, "SOUTH LAKE  -  3 SPOTS"},
    {CELL_POINTS_CAPTION, "pb02.dds", 0, 472, 136, 24, MenuCellArt::Label, "POINTS"},
    {CELL_UNIT_PT, "pb02.dds", 136, 472, 40, 24, MenuCellArt::Unit, "PT"},
    {CELL_QUESTION_HEAD_QUIT_THE_GAME, "pb02.dds", 176, 472, 216, 24, MenuCellArt::QuestionHead, "QUIT THE GAME?"},
    {CELL_QUESTION_HEAD_QUIT, "pb02.dds", 288, 296, 120, 24, MenuCellArt::QuestionHead, "QUIT?"},
    {CELL_QUESTION_HEAD_SAVE_BEFORE_QUITTING, "pb02.dds", 176, 192, 224, 24, MenuCellArt::QuestionHead,
     "SAVE BEFORE QUITTING?"},
    {CELL_VALUE_SAVE_HERE, "pb02.dds", 328, 0, 184, 24, MenuCellArt::Value, "SAVE HERE?"},
    {CELL_VALUE_SAVED, "pb02.dds", 328, 24, 184, 24, MenuCellArt::Value, "SAVED."},
    {CELL_VALUE_LOAD_THIS_GAME, "pb02.dds", 328, 48, 184, 24, MenuCellArt::Value, "LOAD THIS GAME?"},
    {CELL_VALUE_LOADED, "pb02.dds", 328, 72, 184, 24, MenuCellArt::Value, "LOADED."},
    {CELL_VALUE_SAVE_FAILED, "pb02.dds", 328, 96, 184, 24, MenuCellArt::Value, "SAVE FAILED."},
    {CELL_VALUE_OVERWRITE, "pb02.dds", 328, 144, 184, 24, MenuCellArt::Value, "OVERWRITE?"},
    {CELL_VALUE_CLEAR_THIS_SLOT, "pb02.dds", 328, 168, 184, 24, MenuCellArt::Value, "CLEAR THIS SLOT?"},
    {CELL_VALUE_NO_DATA, "pb02.dds", 176, 248, 184, 24, MenuCellArt::Value, "NO DATA"},
    {CELL_NOTICE_SAVE_KEPT_ASIDE, "pb02.dds", 328, 120, 184, 24, MenuCellArt::Notice,
     "SAVE FILE UNREADABLE: KEPT ASIDE"},
    {CELL_VALUE_YES, "pb02.dds", 176, 296, 56, 24, MenuCellArt::Value, "YES"},
    {CELL_VALUE_NO, "pb02.dds", 232, 296, 56, 24, MenuCellArt::Value, "NO"},

    // pb03: conditions, save slots, the first event.
    {CELL_CAPTION_CONDITIONS, "pb03.dds", 0, 0, 160, 48, MenuCellArt::Caption, "CONDITIONS"},
    {CELL_CAPTION_SAVE_GAME, "pb03.dds", 160, 0, 232, 48, MenuCellArt::Caption, "SAVE GAME"},
    {CELL_CAPTION_LOAD_GAME, "pb03.dds", 216, 48, 232, 48, MenuCellArt::Caption, "LOAD GAME"},
    {CELL_TITLE_FREE_FISHING, "pb03.dds", 0, 48, 216, 24, MenuCellArt::Title, "FREE FISHING"},
    {CELL_TITLE_LOAD_A_SAVED_GAME, "pb03.dds", 144, 96, 224, 24, MenuCellArt::Title, "LOAD A SAVED GAME"},
    {CELL_TITLE_SAVE_YOUR_GAME, "pb03.dds", 144, 120, 224, 24, MenuCellArt::Title, "SAVE YOUR GAME"},
    {CELL_ROW_WEATHER, "pb03.dds", 0, 72, 144, 24, MenuCellArt::Label, "WEATHER"},
    {CELL_ROW_FISH_COUNT, "pb03.dds", 0, 96, 144, 24, MenuCellArt::Label, "FISH COUNT"},
    {CELL_ROW_TIME_OF_DAY, "pb03.dds", 0, 120, 144, 24, MenuCellArt::Label, "TIME OF DAY"},
    {CELL_VALUE_FINE, "pb03.dds", 0, 144, 96, 24, MenuCellArt::Value, "FINE"},
    {CELL_VALUE_CLOUDY, "pb03.dds", 0, 168, 96, 24, MenuCellArt::Value, "CLOUDY"},
    {CELL_VALUE_RAIN, "pb03.dds", 0, 192, 96, 24, MenuCellArt::Value, "RAIN"},
    {CELL_VALUE_FISH_70, "pb03.dds", 0, 216, 96, 24, MenuCellArt::Value, "70 %"},
    {CELL_VALUE_FISH_50, "pb03.dds", 0, 240, 96, 24, MenuCellArt::Value, "50 %"},
    {CELL_VALUE_FISH_30, "pb03.dds", 0, 264, 96, 24, MenuCellArt::Value, "30 %"},
    {CELL_VALUE_MORNING, "pb03.dds", 0, 288, 96, 24, MenuCellArt::Value, "MORNING"},
    {CELL_VALUE_MIDDAY, "pb03.dds", 0, 312, 96, 24, MenuCellArt::Value, "MIDDAY"},
    {CELL_VALUE_EVENING, "pb03.dds", 0, 336, 96, 24, MenuCellArt::Value, "EVENING"},
    {CELL_SLOT_LABEL_SLOT_1, "pb03.dds", 368, 96, 144, 24, MenuCellArt::SlotLabel, "SLOT 1"},
    {CELL_SLOT_LABEL_SLOT_2, "pb03.dds", 368, 120, 144, 24, MenuCellArt::SlotLabel, "SLOT 2"},
    {CELL_SLOT_LABEL_SLOT_3, "pb03.dds", 368, 144, 144, 24, MenuCellArt::SlotLabel, "SLOT 3"},
    {CELL_LABEL_POINTS, "pb03.dds", 96, 144, 96, 24, MenuCellArt::LabelRight, "POINTS"},
    {CELL_LABEL_TIME, "pb03.dds", 96, 168, 96, 24, MenuCellArt::LabelRight, "TIME"},
    {CELL_LABEL_NAME, "pb03.dds", 96, 192, 96, 24, MenuCellArt::LabelRight, "NAME"},
    {CELL_EVENT_PICTURE_0, "pb03.dds", 192, 168, 256, 200, MenuCellArt::EventPicture, "0"},
    {CELL_GOAL_ONE_BASS, "pb03.dds", 0, 368, 320, 24, MenuCellArt::Value, "LAND ONE LARGEMOUTH BASS"},
    {CELL_GOAL_3000_G, "pb03.dds", 0, 392, 320, 24, MenuCellArt::Value, "AT LEAST 3000 G OF BASS"},
    {CELL_GOAL_4000_G, "pb03.dds", 0, 416, 320, 24, MenuCellArt::Value, "AT LEAST 4000 G OF BASS"},
    {CELL_GOAL_FRAME, "pb03.dds", 0, 440, 320, 48, MenuCellArt::TextPanel,
     "Meet it before time is up to win its prize."},

    // pb04: spots 0 and 1, arrows, captions, catch records.
    {CELL_SPOT_PICTURE_0, "pb04.dds", 0, 0, 336, 256, MenuCellArt::SpotPicture, "0"},
    {CELL_SPOT_PICTURE_1, "pb04.dds", 0, 256, 336, 256, MenuCellArt::SpotPicture, "1"},
    {CELL_ARROW, "pb04.dds", 336, 0, 40, 32, MenuCellArt::Arrow, ""},
    {CELL_VALUE_THE_FALLS, "pb04.dds", 376, 0, 104, 24, MenuCellArt::Value, "THE FALLS"},
    {CELL_VALUE_WILLOWS, "pb04.dds", 376, 24, 104, 24, MenuCellArt::Value, "WILLOWS"},
    {CELL_VALUE_STONE_DAM, "pb04.dds", 376, 48, 104, 24, MenuCellArt::Value, "STONE DAM"},
    {CELL_VALUE_OLD_BRIDGE, "pb04.dds", 376, 72, 104, 24, MenuCellArt::Value, "OLD BRIDGE"},
    {CELL_VALUE_PINE_LAKE, "pb04.dds", 376, 96, 104, 24, MenuCellArt::Value, "PINE LAKE"},
    // The lure overlay's category labels: category c on row {8, 1, 9, 3, 2, 7, 0, 4, 6, 5}[c].
    {CELL_ROW_SPINNERBAIT, "pb04.dds", 336, 120, 168, 24, MenuCellArt::LureLabel,
     "SPINNERBAIT|SINKS, ANY WEATHER"}, // row 0: category 6
    {CELL_ROW_FLOATING_MINNOW, "pb04.dds", 336, 144, 168, 24, MenuCellArt::LureLabel,
     "FLOATING MINNOW|ON TOP, NOT IN RAIN"}, // row 1: category 1
    {CELL_ROW_MEDIUM_DIVER, "pb04.dds", 336, 168, 168, 24, MenuCellArt::LureLabel,
     "MEDIUM DIVER|DIVES MIDWAY, LESS IN RAIN"}, // row 2: category 4
    {CELL_ROW_DEEP_CRANKBAIT, "pb04.dds", 336, 192, 168, 24, MenuCellArt::LureLabel,
     "DEEP CRANKBAIT|DIVES DEEP, LESS IN RAIN"}, // row 3: category 3
    {CELL_ROW_RUBBER_JIG, "pb04.dds", 336, 216, 168, 24, MenuCellArt::LureLabel,
     "RUBBER JIG|SINKS TO THE BED, ANY WEATHER"}, // row 4: category 7
    {CELL_ROW_SOFT_STICK_WORM, "pb04.dds", 336, 240, 168, 24, MenuCellArt::LureLabel,
     "SOFT STICK WORM|SINKS, ANY WEATHER"}, // row 5: category 9
    {CELL_ROW_CURLY_TAIL_GRUB, "pb04.dds", 336, 264, 168, 24, MenuCellArt::LureLabel,
     "CURLY-TAIL GRUB|SINKS, ANY WEATHER"}, // row 6: category 8
    {CELL_ROW_VIBRATION, "pb04.dds", 336, 288, 168, 24, MenuCellArt::LureLabel,
     "VIBRATION|SINKS, ANY WEATHER"}, // row 7: category 5
    {CELL_ROW_TOPWATER_POPPER, "pb04.dds", 336, 312, 168, 24, MenuCellArt::LureLabel,
     "TOPWATER POPPER|ON TOP, NOT IN RAIN"}, // row 8: category 0
    {CELL_ROW_SHALLOW_CRANK, "pb04.dds", 336, 336, 168, 24, MenuCellArt::LureLabel,
     "SHALLOW CRANK|RUNS SHALLOW, NOT IN RAIN"}, // row 9: category 2
    {CELL_ROW_LARGEMOUTH, "pb04.dds", 336, 360, 168, 24, MenuCellArt::Label, "LARGEMOUTH"},
    {CELL_ROW_SMALLMOUTH, "pb04.dds", 336, 384, 168, 24, MenuCellArt::Label, "SMALLMOUTH"},
    {CELL_ROW_BLUEGILL, "pb04.dds", 336, 408, 168, 24, MenuCellArt::Label, "BLUEGILL"},
    {CELL_ROW_TROUT, "pb04.dds", 336, 432, 168, 24, MenuCellArt::Label, "TROUT"},
    {CELL_VALUE_COUNT, "pb04.dds", 336, 456, 48, 24, MenuCellArt::Value, "COUNT"},
    {CELL_FISH_ICON, "pb04.dds", 384, 456, 24, 24, MenuCellArt::FishIcon, ""},
    {CELL_VALUE_LONGEST, "pb04.dds", 336, 480, 80, 24, MenuCellArt::Value, "LONGEST"},
    {CELL_VALUE_HEAVIEST, "pb04.dds", 416, 480, 80, 24, MenuCellArt::Value, "HEAVIEST"},

    // pb05 and pb06: spots 2 to 4, event titles, the free rank.
    {CELL_SPOT_PICTURE_2, "pb05.dds", 0, 0, 336, 256, MenuCellArt::SpotPicture, "2"},
    {CELL_SPOT_PICTURE_3, "pb05.dds", 0, 256, 336, 256, MenuCellArt::SpotPicture, "3"},
    {CELL_SPOT_PICTURE_4, "pb06.dds", 0, 0, 336, 256, MenuCellArt::SpotPicture, "4"},
    {CELL_TITLE_BASS_HUNT, "pb06.dds", 0, 256, 328, 24, MenuCellArt::Title, "BASS HUNT"},
    {CELL_TITLE_ANCHORED_BOAT, "pb06.dds", 0, 280, 328, 24, MenuCellArt::Title, "ANCHORED BOAT"},
    {CELL_TITLE_ONE_LURE, "pb06.dds", 0, 304, 328, 24, MenuCellArt::Title, "ONE LURE"},
    {CELL_TITLE_NO_TENSION_GAUGE, "pb06.dds", 0, 328, 328, 24, MenuCellArt::Title, "NO TENSION GAUGE"},
    {CELL_TITLE_HEAVY_BAG, "pb06.dds", 0, 352, 328, 24, MenuCellArt::Title, "HEAVY BAG"},
    {CELL_PANEL_PRACTICE_DAY, "pb06.dds", 0, 376, 328, 120, MenuCellArt::TextPanel,
     "PRACTICE DAY|No entry and no prize:|fish the lake at your own pace."},

    // pb07: the other four events' pictures.
    {CELL_EVENT_PICTURE_1, "pb07.dds", 0, 0, 256, 200, MenuCellArt::EventPicture, "1"},
    {CELL_EVENT_PICTURE_2, "pb07.dds", 256, 200, 256, 200, MenuCellArt::EventPicture, "2"},
    {CELL_EVENT_PICTURE_3, "pb07.dds", 0, 200, 256, 200, MenuCellArt::EventPicture, "3"},
    {CELL_EVENT_PICTURE_4, "pb07.dds", 256, 0, 256, 200, MenuCellArt::EventPicture, "4"},
};

// The sheets' size in texels.
constexpr int32_t kMenuSheetSize = 512;

// Runs at compile time and catches swapped, repeated and forgotten rows. With a row too few, the
// array's last element is filled with zeros and has the id of CELL_GLOW, which doesn't match its
// index. A row too many already fails as an excess initializer.
constexpr bool MenuCellsInIdOrder()
{
    for (int32_t i = 0; i < MENU_CELL_COUNT; ++i) {
        if (kMenuCells[i].id != i) {
            return false;
        }
    }
    return true;
}
// Without this, a misplaced row would still compile and MenuCellOf would return another cell's
// rectangle.
static_assert(MenuCellsInIdOrder(), "kMenuCells lists every cell at its id");

// Checks each cell by itself and not against the others, since overlaps are allowed.
constexpr bool MenuCellsInsideTheirSheets()
{
    for (const MenuCell& c : kMenuCells) {
        // Ending exactly at the edge passes: CELL_CAPTION_CATCH_RECORDS has 144 + 368 = 512. Empty
        // cells fail, so a width or height taken from the table is at least 1.
        if (c.x < 0 || c.y < 0 || c.w <= 0 || c.h <= 0 || c.x + c.w > kMenuSheetSize || c.y + c.h > kMenuSheetSize) {
            return false;
        }
    }
    return true;
}
static_assert(MenuCellsInsideTheirSheets(), "every cell lies inside its sheet");

// A plain index with no range check: the id must be from 0 to MENU_CELL_COUNT - 1, and with an
// offset the sum must be too. The reference is to the table itself and stays valid throughout.
inline constexpr const MenuCell& MenuCellOf(MenuCellId id) { return kMenuCells[id]; }
// Cell id + i, for runs of cells the screens draw by index.
inline constexpr const MenuCell& MenuCellOf(MenuCellId first, int32_t i) { return kMenuCells[first + i]; }

// One texel of a sheet in texture coordinates.
constexpr float kSheetTexel = 1.0f / kMenuSheetSize;

// A cell's rectangle in texture coordinates.
struct MenuCellUV {
    // (u0, v0) is the top left corner and (u1, v1) the bottom right, with v growing downwards as y
    // does in the table.
    float u0, v0, u1, v1;
};
// CELL_SPOT_PICTURE_3 at (0, 256), 336 by 256, gives u from 0 to 0.65625 and v from 0.5 to 1.
constexpr MenuCellUV CellUV(const MenuCell& c)
{
    // The sums are made in whole texels and then scaled by 1/512, a power of two, so the results
    // are exact and cells that touch get equal coordinates at the shared edge. The edges lie on
    // texel borders, with no inset.
    return {c.x * kSheetTexel, c.y * kSheetTexel, (c.x + c.w) * kSheetTexel, (c.y + c.h) * kSheetTexel};
}

// The YES and NO of a question panel: its lowest rows, which the quit and
// pause dialogs draw under a question of their own.
constexpr int32_t kAnswerStripRows = 32;
// For CELL_QUESTION_PAY_THE_ENTRY, y becomes 352 + 56 - 32 = 376 and the height 32, so its bottom
// edge stays at 408. The question must be at least 32 rows high, or the strip would begin above
// it.
constexpr MenuCell AnswerStripOf(const MenuCell& question)
{
    // Works on a copy, so the table's row keeps its full height. The copy also keeps the id, and
    // looking that up again gives the whole panel, so the returned cell itself has to go to
    // CellUV.
    MenuCell c = question;
    // Must come before the height changes: with h already 32 the move would be 0, and the strip
    // would show the question instead of the answers.
    c.y += c.h - kAnswerStripRows;
    c.h = kAnswerStripRows;
    return c;
}
