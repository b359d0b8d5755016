#pragma once

#include "conditions/BandSettingsFile.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace forms {

/// Options > Conditions...: the band between the transmitter and the ear (noise, fading, other stations,
/// static, hum), the fist of the signal, and whether previews and typed keys sound through the band too.
/// Test sounds a few seconds with the values shown; OK applies them, Cancel and Esc drop them. Not modal,
/// on top of the main window.
class TConditionsForm final : public QDialog
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const conditions::BandSettings&)> apply; ///< OK
        std::function<void(const conditions::BandSettings&)> test;  ///< Test: a few seconds with them
        std::function<void(int context)> help;
    };

    static constexpr int kHelpContext = 70;

    explicit TConditionsForm(Actions actions, QWidget* parent = nullptr);

    /// Shows the dialog with the settings in force.
    void Open(const conditions::BandSettings& current);
    /// The settings as the controls show them.
    [[nodiscard]] conditions::BandSettings Shown() const;
    void Show(const conditions::BandSettings& settings);

    void OKBitBtnClick();
    void TestBitBtnClick();

    [[nodiscard]] QLabel* SUnitsLabel() const { return m_sUnits; }

private:
    void UpdateEnabled();

    Actions m_actions;
    conditions::BandSettings m_hidden; ///< what the dialog has no control for (the timing model)
    QCheckBox* m_noise = nullptr;
    QDoubleSpinBox* m_snr = nullptr;
    QSpinBox* m_bandwidth = nullptr;
    QLabel* m_sUnits = nullptr;
    QSpinBox* m_fadingDepth = nullptr;
    QComboBox* m_fadingSpeed = nullptr;
    QSpinBox* m_stations = nullptr;
    QSpinBox* m_stationLevel = nullptr;
    QSpinBox* m_crashRate = nullptr;
    QSpinBox* m_crashLevel = nullptr;
    QSpinBox* m_hum = nullptr;
    QSpinBox* m_jitter = nullptr;
    QDoubleSpinBox* m_dashRatio = nullptr;
    QSpinBox* m_chirp = nullptr;
    QSpinBox* m_seed = nullptr;
    QCheckBox* m_previews = nullptr;
};

} // namespace forms
