// TForm1: Vellumark's one window. Creating it runs the whole upgrade on the window's thread; the
// label then shows the outcome.
#pragma once

#include <QDialog>
#include <QLabel>

#include "tools/dbupgrade/upgrade_options.h"

namespace scalink {

class TForm1 : public QDialog {
public:
    // Options.SetTip is chained behind the label.
    explicit TForm1(TUpgradeOptions Options, QWidget* Parent = nullptr);

    TUpgradeResult Result() const { return FResult; }

    QLabel* LbTip = nullptr;

private:
    void FormCreate(TUpgradeOptions Options);
    void SetTip(const std::string& Text);

    TUpgradeResult FResult = TUpgradeResult::Failed;
};

}  // namespace scalink
