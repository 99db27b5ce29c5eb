/*
 * Checks the text form of driver actions in both directions. The first test formats an action with
 * FormatDriverLine and parses the line back with ParseDriverLine; the other two feed whole scripts
 * through ParseDriverScript, one that reads and a table of broken ones. Expected actions are built
 * by Action, and the good script is checked by formatting what was read, so that test leans on the
 * formatter the first one pins down.
 */
#include "driver/DriverScript.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/input/DInputKeys.h"

namespace {

// Arguments a verb does not use stay 0 or empty. The round trip compares them as well, so the
// parser has to leave the same defaults in fields a line does not mention.
DriverAction Action(uint64_t frame, const char* verb, int32_t a = 0, int32_t b = 0, const char* text = "")
{
    DriverAction act;
    act.frame = frame;
    act.verb = verb;
    act.a = a;
    act.b = b;
    act.text = text;
    return act;
}

// Every action a recording holds is written as a line that reads back as
// the same action; keys go by name where they have one.
TEST(DriverScriptTest, WrittenLinesReadBackAsTheSameAction)
{
    struct Row {
        DriverAction act;
        const char* line;
    };
    // For a wait, text holds the kind and a the state's number, and names belong to their kind: 9
    // is retrieve as a phase, 11 is pause-menu as a stage. A number without a name is written in
    // decimal, like the key code 0x30 as 48. The last row's frame is the largest 64-bit value, so
    // frames must be read at full width.
    const Row rows[] = {
        {Action(30, "key", DIK_RETURN, 1), "30 key RETURN down"},
        {Action(32, "key", DIK_B, 0), "32 key 48 up"}, // no name: the code
        {Action(7, "button", 3, 1), "7 button 3 down"},
        {Action(8, "mouse", -12, 40), "8 mouse -12 40"},
        {Action(9, "cursor", 639, 0), "9 cursor 639 0"},
        {Action(10, "wheel", -240), "10 wheel -240"},
        {Action(11, "command", 40003), "11 command 40003"},
        {Action(12, "move-to", -5, 300), "12 move-to -5 300"},
        {Action(13, "focus-lost"), "13 focus-lost"},
        {Action(14, "focus-gained"), "14 focus-gained"},
        {Action(15, "minimize"), "15 minimize"},
        {Action(16, "restore"), "16 restore"},
        {Action(17, "move"), "17 move"},
        {Action(18, "expose"), "18 expose"},
        {Action(19, "close"), "19 close"},
        {Action(20, "altf4"), "20 altf4"},
        {Action(21, "memory"), "21 memory"},
        {Action(22, "memory", 0, 0, "title"), "22 memory title"},
        {Action(23, "lure"), "23 lure"},
        {Action(24, "boat"), "24 boat"},
        {Action(0, "wait", 1, 0, "flow"), "0 wait flow FLOW_TITLE"},
        {Action(4, "wait", 17, 0, "phase"), "4 wait phase reset"},
        {Action(4, "wait", 9, 0, "phase"), "4 wait phase retrieve"},
        {Action(5, "wait", 0, 0, "stage"), "5 wait stage timed-play"},
        {Action(5, "wait", 11, 0, "stage"), "5 wait stage pause-menu"},
        {Action(5, "wait", 4, 0, "stage"), "5 wait stage 4"}, // no state has the number 4
        {Action(5, "wait", 18, 0, "phase"), "5 wait phase 18"},
        {Action(6, "shot", 0, 0, "a.png"), "6 shot a.png"},
        {Action(18446744073709551615ull, "shot-window", 0, 0, "b.ppm"), "18446744073709551615 shot-window b.ppm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(FormatDriverLine(row.act), row.line);
        std::vector<DriverAction> read;
        std::string error;
        // The result is a list because one line can give several actions, as tap does in the next
        // test.
        ASSERT_TRUE(ParseDriverLine(row.line, &read, &error)) << error;
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].frame, row.act.frame);
        EXPECT_EQ(read[0].verb, row.act.verb);
        EXPECT_EQ(read[0].text, row.act.text);
        EXPECT_EQ(read[0].a, row.act.a);
        EXPECT_EQ(read[0].b, row.act.b);
    }
}

TEST(DriverScriptTest, AScriptReadsIntoOneTrack)
{
    // Blank and comment lines give no action, indented or not. The remaining three lines give four
    // actions, since tap becomes a press and a release; 0x2C is the code of Z.
    std::istringstream in("# a script\n"
                          "\n"
                          "0 wait flow 3\n"
                          "   # indented comment\n"
                          "40 tap 0x2C\n"
                          "41 cursor 10 20\n");
    std::vector<DriverAction> actions(1); // an action already read stays as it was
    std::string error;
    // The 2 is the track stamped on each action this call appends.
    ASSERT_TRUE(ParseDriverScript(in, 2, &actions, &error)) << error;
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].track, 0);
    EXPECT_EQ(FormatDriverLine(actions[1]), "0 wait flow FLOW_MAIN_MENU");
    EXPECT_EQ(FormatDriverLine(actions[2]), "40 key Z down");
    // The release comes two frames after the press, 40 + 2 = 42, and sits right behind it in the
    // list. Actions therefore keep the order of the script, not of their frames: 42 stands before
    // 41 here.
    EXPECT_EQ(FormatDriverLine(actions[3]), "42 key Z up");
    EXPECT_EQ(FormatDriverLine(actions[4]), "41 cursor 10 20");
    for (size_t i = 1; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].track, 2);
    }
}

// A broken script names the first line that is not an action.
TEST(DriverScriptTest, BrokenScriptsNameTheirLine)
{
    struct Row {
        const char* text;
        const char* error;
    };
    // Several rows sit just past a limit: key codes 0 and 256, button 4 where 3 is accepted above,
    // and a mouse distance too big for 32 bits. In the last row the blank and comment lines still
    // count, which makes the bad line the fifth, and a # inside a word does not start a comment.
    const Row rows[] = {
        {"10 key RETURN", "line 1: bad arguments: 10 key RETURN"},    // cut short
        {"1 tap Z\n10 key RETURN sideways", "line 2: bad arguments"}, // neither down nor up
        {"ten key RETURN down", "line 1: not a frame number: ten"},
        {"10", "line 1: no action"},
        {"10 jump", "line 1: unknown action: jump"},
        {"10 key NOPE down", "line 1: bad arguments"},
        {"10 key 256 down", "line 1: bad arguments"},
        {"10 key 0 down", "line 1: bad arguments"},
        {"10 button 4 down", "line 1: bad arguments"},
        {"10 mouse 1", "line 1: bad arguments"},
        {"10 mouse 99999999999 0", "line 1: bad arguments"},
        {"10 cursor x 0", "line 1: bad arguments"},
        {"10 move-to 5", "line 1: bad arguments"},
        {"10 wait flow FLOW_NOWHERE", "line 1: bad arguments"},
        {"10 wait flow 16", "line 1: bad arguments"},
        {"10 wait phase x", "line 1: bad arguments"},
        {"10 wait phase pause-menu", "line 1: bad arguments"}, // a stage state, not a phase
        {"10 wait stage retrieve", "line 1: bad arguments"},   // a phase, not a stage state
        {"10 wait tide 3", "line 1: bad arguments"},
        {"10 shot", "line 1: bad arguments"},
        {"\n\n# fine so far\n5 expose\n5# close", "line 5: not a frame number: 5#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::istringstream in(row.text);
        std::vector<DriverAction> actions;
        std::string error;
        EXPECT_FALSE(ParseDriverScript(in, 1, &actions, &error));
        // Finding the text at position 0 makes this a prefix test, so a row may stop at "bad
        // arguments" and leave out the quoted line that follows.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
}

} // namespace
