#include "BitmapFontSheet.h"

#include "PackWrite.h"
#include "SampleData.h"

// The font's pack, "data\shuhen\moji.tpk", with the one sheet.
static bool WriteFontSheet(DataFolder& folder)
{
    std::vector<PackMember> members{{"moji.dds", EncodeDds(BuildGlyphSheet(), D3DFMT_A8R8G8B8)}};
    Bytes file;
    return BuildPackFile(members, file) && folder.Write("data/shuhen/moji.tpk", file);
}
SAMPLEDATA_WRITER(font_sheet, 20, WriteFontSheet);
