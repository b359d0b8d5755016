// The program started where there is no display: the usage needs none, and every other run says why it
// cannot go on instead of aborting in the windowing library.

#include "startup/HeadlessStart.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Parameters = std::vector<std::string>;

const std::string kUsage = "     VNTLW filename\n     VNTLW /H\n     VNTLW filespec /S:nn /T:nnnn /N\n\n"
                           "/H-This help, /S:nn-Code speed (3-50 wpm), \n/T:nnn-Tone (100-1000 Hz), "
                           "/N-No pause for \nunrecognized characters or extra spaces.\n";
const std::string kHelp = "COMMAND-LINE PARAMETERS\n\n" + kUsage;
const std::string kInvalid = "INVALID COMMAND-LINE PARAMETER\n\n" + kUsage;
const std::string kNoDisplay = "vntlw: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                               "set); run it in a desktop session, or use vntlw-render for sound files.\n";

// One run and its expected result. Both streams are compared in full, so text that lands on the
// wrong one fails the case.
struct Case
{
    Parameters parameters;
    int status;
    std::string out;
    std::string err;
};

// Help ends with 0 on standard output, a bad parameter with 2 and a lacking display with 1, both
// on standard error. Parameters are judged before the display is: /S:99 is over the limit of 50
// and gives 2, whereas the file name alone gives 1. An unknown /Q wins over the /H before it.
const Case kCases[] = {{{"--help"}, 0, kHelp, ""},     {{"-h"}, 0, kHelp, ""},
                       {{"/H"}, 0, kHelp, ""},         {{"/h", "/N"}, 0, kHelp, ""},
                       {{"/X"}, 2, "", kInvalid},      {{"notes.txt", "/S:99"}, 2, "", kInvalid},
                       {{}, 1, "", kNoDisplay},        {{"notes.txt"}, 1, "", kNoDisplay},
                       {{"/H", "/Q"}, 2, "", kInvalid}};

// Joins the parameters into the label that a failing case is reported under.
std::string Name(const Parameters& parameters)
{
    std::string name;
    for (const std::string& p : parameters)
        name += p + " ";
    return name;
}

// Calls the function directly with string streams, so it covers the whole table without starting a
// process.
TEST(HeadlessStart, TheUsageNeedsNoDisplayAndOtherRunsSayWhyTheyCannotStart)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c.parameters));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(startup::RunWithoutDisplay(c.parameters, out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

// The program itself, with no display in its environment: no abort from the windowing library.
TEST(HeadlessStart, TheProgramWithoutADisplayEndsCleanly)
{
    // One case for each exit status: --help for 0, /X for 2 and a file name for 1. They are picked
    // by position, so a change to the order of the table must be carried over here.
    for (const Case& c : {kCases[0], kCases[4], kCases[7]}) {
        SCOPED_TRACE(Name(c.parameters));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run often sets it to a platform that needs no display,
        // and the child would inherit that and open its window after all.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        program.setProcessEnvironment(environment);
        QStringList arguments;
        for (const std::string& p : c.parameters)
            arguments << QString::fromStdString(p);
        program.start(VNTL_PROGRAM, arguments);
        // False means that the program did not start or was still running after 20 seconds. The
        // test stops there, as the exit status and output would mean nothing.
        ASSERT_TRUE(program.waitForFinished(20000));
        // An abort is reported by QProcess as CrashExit, so this is the check that fails if the
        // windowing library ends the program.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), c.out);
        EXPECT_EQ(program.readAllStandardError().toStdString(), c.err);
    }
}

} // namespace
