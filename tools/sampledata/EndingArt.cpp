// The ending's picture roll ("data\shuhen\end.dds", a loose 512 by 512
// sheet): the game's name, the credits' headings and lines, a closing
// thanks and the word that rests in the middle of the screen at the end,
// each lettered into its cell of the roll's own table over a transparent
// ground, so that the bass swimming behind shows between the letters.
#include "frontend/scenes/EndingRoll.h"

#include "DdsWrite.h"
#include "MenuArt.h"
#include "SampleData.h"
#include "TextRaster.h"

namespace {

using namespace menuart;

enum class Line { Name, Heading, Credit, Thanks, End };

struct RollText {
    Line kind;
    const char* text;
};

// One per picture of the roll, in order.
constexpr RollText kTexts[ENDING_ROLL_PICTURES] = {
    {Line::Name, "TARNWICK"},          {Line::Heading, "PROGRAM"},           {Line::Credit, "ENGINE AND STAGE"},
    {Line::Credit, "LAKE WORLD"},      {Line::Credit, "FISH AND TACKLE"},    {Line::Heading, "ART"},
    {Line::Credit, "LAKES AND SKIES"}, {Line::Credit, "FISH AND LURES"},     {Line::Heading, "SOUND AND MUSIC"},
    {Line::Credit, "THE LAKE BAND"},   {Line::Heading, "SPECIAL THANKS"},    {Line::Credit, "EVERY ANGLER"},
    {Line::Credit, "AND THE BASS"},    {Line::Thanks, "THANKS FOR PLAYING"}, {Line::End, "END"},
};

void Letter(SampleImage& img, const RollCell& c, const RollText& t)
{
    const TextBox box{c.left + 2, c.top + 2, c.right - 2, c.bottom - 2};
    switch (t.kind) {
    case Line::Name: {
        const TextStyle name = GameNameStyle(3);
        DrawTextInBox(img, TextFace::SansBoldOblique, 48, box, t.text, name);
        break;
    }
    case Line::Heading:
        Letters(img, box, t.text, 22, TextFace::SansBold, 0xFF9FE0FFu);
        break;
    case Line::Credit:
        Letters(img, box, t.text, 24, TextFace::Sans, 0xFFF4F1E6u);
        break;
    case Line::Thanks:
        Letters(img, box, t.text, 30, TextFace::SansBoldOblique, 0xFFFFF2B0u, TextAlign::Centre, 0xFFF0A050u);
        break;
    case Line::End:
        Letters(img, box, t.text, 26, TextFace::SansBold, 0xFFFFFFFFu);
        break;
    }
}

SampleImage EndingSheet()
{
    SampleImage img(512, 512, 0x00000000u);
    for (int32_t i = 0; i < ENDING_ROLL_PICTURES; ++i) {
        Letter(img, g_EndingRollCells[i], kTexts[i]);
    }
    return img;
}

bool WriteEndingArt(DataFolder& folder)
{
    return folder.Write("data/shuhen/end.dds", EncodeDds(EndingSheet(), D3DFMT_A8R8G8B8));
}

} // namespace

SAMPLEDATA_WRITER(ending_art, 60, WriteEndingArt);
