/*
 * Builds the fixed-size window with one large label, then runs the whole upgrade from the
 * constructor. The label is wired into the options' SetTip so that each tip the upgrade reports
 * appears on it, and the outcome is stored for Result. Because the run finishes before the
 * constructor returns, the window is only shown afterwards, by the caller.
 */
#include "tools/dbupgrade/vellumark_form.h"

#include <QGuiApplication>
#include <QScreen>

#include "tools/dbupgrade/closest_font.h"
#include "tools/dbupgrade/database_upgrade.h"

namespace scalink {

namespace {

// The client area measures 493 by 300 pixels, and the label's top-left corner sits at 64,112.
constexpr int kClientWidth = 493;
constexpr int kClientHeight = 300;
constexpr int kTipLeft = 64;
constexpr int kTipTop = 112;
constexpr int kTipFontPixels = 47;

}  // namespace

TForm1::TForm1(TUpgradeOptions Options, QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QString::fromUtf8("更新数据库结构工具"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    const QString family = QString::fromStdString(ClosestFontFamily("Tahoma"));
    QFont font(family);
    font.setPointSize(8);
    setFont(font);

    LbTip = new QLabel(QString::fromUtf8(kTipInitial), this);
    QFont tipFont(family);
    tipFont.setPixelSize(kTipFontPixels);
    LbTip->setFont(tipFont);
    // The label reaches to the right edge and wraps, so that no result text is cut off.
    LbTip->setWordWrap(true);
    LbTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label fills the rest of the client area, 429 pixels wide and 188 pixels high.
    LbTip->setGeometry(kTipLeft, kTipTop, kClientWidth - kTipLeft, kClientHeight - kTipTop);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window is centred on the primary screen's available area. With no primary screen it
        // keeps the default position.
        move(screen->availableGeometry().center() - rect().center());
    }
    // The upgrade runs here, before the window is shown, so the caller decides from Result whether
    // to show the window at all.
    FormCreate(std::move(Options));
}

void TForm1::SetTip(const std::string& Text)
{
    LbTip->setText(QString::fromStdString(Text));
}

void TForm1::FormCreate(TUpgradeOptions Options)
{
    auto chained = std::move(Options.SetTip);
    // The label is updated first, then any SetTip the caller supplied, so the terminal echo and
    // the label receive the same texts.
    Options.SetTip = [this, chained](const std::string& Text) {
        SetTip(Text);
        if (chained) chained(Text);
    };
    // FResult keeps its Failed default unless Run returns.
    FResult = TDatabaseUpgrade(std::move(Options)).Run();
}

}  // namespace scalink
