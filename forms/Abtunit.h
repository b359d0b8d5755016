#pragma once

#include <QDialog>

namespace forms {

/// The About box: program icon, name and version, closed with OK. Made for one showing and then destroyed.
class TAboutForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

    void OKButtonClick() { accept(); }
};

} // namespace forms
