// The real window on Qt's offscreen platform.
#include <QApplication>
#include <QFontInfo>
#include <QPixmap>

#include <cstdlib>

#include "tools/dbupgrade/vellumark_form.h"
#include "upgrade_fixture.h"

namespace scalink::test {
namespace {

// One QApplication per process, made on the first call and returned by every later one, since Qt
// allows only one.
QApplication& OffscreenApplication()
{
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "vellumark_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // The last argument 0 leaves any QT_QPA_PLATFORM already set in the environment in place.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

TEST_F(UpgradeTest, WindowShowsTheFailureAndStaysOpen)
{
    OffscreenApplication();
    // The two tables differ only in the column name's case, and the test expects that run to fail.
    MakeReference("create table PLUTbl(LFCode INTEGER);");
    MakeApplication("create table PLUTbl(lfcode INTEGER);");
    // Result and tips are checked before show, so the test expects the upgrade to have run while
    // the form was constructed.
    TForm1 form(Options());
    EXPECT_EQ(form.Result(), TUpgradeResult::Failed);
    EXPECT_EQ(tips, std::vector<std::string>{"Update database failed"});
    form.show();
    // Lets show and layout take effect before size and position are checked.
    QApplication::processEvents();

    EXPECT_EQ(form.windowTitle().toStdString(), "更新数据库结构工具");
    EXPECT_EQ(form.size(), QSize(493, 300));
    // Equal minimum and maximum mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.LbTip->text().toStdString(), "Update database failed");
    EXPECT_EQ(form.LbTip->pos(), QPoint(64, 112));
    EXPECT_EQ(form.LbTip->font().pixelSize(), 47);
    EXPECT_EQ(form.font().pointSize(), 8);
    // The text fits inside the window.
    EXPECT_LE(form.LbTip->heightForWidth(form.LbTip->width()), form.height() - 112);
    EXPECT_TRUE(form.isVisible());
    // Setting VELLUMARK_SCREENSHOT to a file name saves a picture of the window there.
    if (const char* shot = std::getenv("VELLUMARK_SCREENSHOT")) form.grab().save(shot);
}

TEST_F(UpgradeTest, WindowOfASuccessfulRunAsksToEnd)
{
    OffscreenApplication();
    MakeReference("create table PLUTbl(LFCode INTEGER, Name TEXT);");
    MakeApplication("create table PLUTbl(LFCode INTEGER);");
    TForm1 form(Options());
    EXPECT_EQ(form.Result(), TUpgradeResult::Updated);
    EXPECT_EQ(form.LbTip->text().toStdString(), "Update database successful");
    // Compares the requested family with the one Qt actually resolved, so it fails when the
    // requested font is not available.
    EXPECT_EQ(form.font().family().toStdString(), QFontInfo(form.font()).family().toStdString());
}

}  // namespace
}  // namespace scalink::test
