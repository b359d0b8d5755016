/*
 * Builds the conditions dialog in code and carries a BandSettings through its controls. Open
 * passes the settings in force to Show, which fills the controls and keeps a copy in m_hidden;
 * Shown starts from that copy and lays the control values over it, so fields without a control
 * survive the round trip. OK and Test hand the result of Shown to the caller's actions. The
 * constructor creates the controls before it connects signals or calls Show, since both reach
 * through the member pointers.
 */
#include "forms/ConditionsForm.h"

#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace forms {
namespace {

// The casts cut a fraction off the range's ends. QSpinBox clamps later setValue calls to this
// range, so a setting outside it is shown, and read back, as the nearest end. The suffix is
// display only and not part of value().
QSpinBox* IntegerBox(QWidget* parent, const char* name, conditions::Range range, const QString& suffix,
                     const QString& hint)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(static_cast<int>(range.low), static_cast<int>(range.high));
    box->setSuffix(suffix);
    box->setToolTip(hint);
    return box;
}

QDoubleSpinBox* DecimalBox(QWidget* parent, const char* name, conditions::Range range, double step,
                           const QString& suffix, const QString& hint)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(range.low, range.high);
    // QDoubleSpinBox rounds to this precision, so 12.34 set by Show reads back as 12.3. The dash
    // weight's step of 0.1 needs at least one decimal.
    box->setDecimals(1);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setToolTip(hint);
    return box;
}

// Points form at the new group's layout. The constructor reuses one form variable, so a group's
// rows must be added before the next Group call; after it, addRow lands in the new group.
QGroupBox* Group(QWidget* parent, const char* name, const QString& title, QFormLayout*& form)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft);
    return group;
}

} // namespace

TConditionsForm::TConditionsForm(Actions actions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_actions(std::move(actions))
{
    SetPracticeWindowLook(*this, "ConditionsForm", tr("Conditions"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("What the band does to the signal you copy, as a receiver passes it. "
                                "Scoring is always against the signal's own text."),
                             this);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    intro->setWordWrap(true);
    intro->setFont(InterfaceFont(PointsForCharacterHeight(12), false));
    layout->addWidget(intro);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);

    QFormLayout* form = nullptr;
    QGroupBox* noise = Group(this, "NoiseGroupBox", tr("Noise"), form);
    m_noise = new QCheckBox(tr("&Noise in the receiver's bandwidth"), noise);
    m_noise->setObjectName(QStringLiteral("NoiseCheckBox"));
    form->addRow(m_noise);
    m_snr = DecimalBox(noise, "SnrSpinBox", conditions::kSnrRange, 1.0, tr(" dB"),
                       tr("The signal's power while keyed against the noise's in the bandwidth"));
    form->addRow(tr("&Signal to noise:"), m_snr);
    m_bandwidth = IntegerBox(noise, "BandwidthSpinBox", conditions::kBandwidthRange, tr(" Hz"),
                             tr("The receiver's filter around the tone"));
    m_bandwidth->setSingleStep(50);
    form->addRow(tr("&Bandwidth:"), m_bandwidth);
    m_sUnits = new QLabel(noise);
    m_sUnits->setObjectName(QStringLiteral("SUnitsLabel"));
    form->addRow(m_sUnits);
    left->addWidget(noise);

    QGroupBox* fading = Group(this, "FadingGroupBox", tr("Fading (QSB)"), form);
    m_fadingDepth = IntegerBox(fading, "FadingDepthSpinBox", conditions::kFadingDepthRange, tr(" dB"),
                               tr("How deep the deepest fades go; 0 is none"));
    // QSpinBox shows this text in place of the number at its minimum, the low end of
    // kFadingDepthRange. value() still returns the number, which UpdateEnabled tests against 0.
    m_fadingDepth->setSpecialValueText(tr("none"));
    form->addRow(tr("&Depth:"), m_fadingDepth);
    m_fadingSpeed = new QComboBox(fading);
    m_fadingSpeed->setObjectName(QStringLiteral("FadingSpeedComboBox"));
    // The order of the items is fixed by Show and Shown, which take index 1 as Fast and index 0 as
    // Slow; change all three together.
    m_fadingSpeed->addItem(tr("Slow (about 10 s)"));
    m_fadingSpeed->addItem(tr("Fast (about 1 s)"));
    form->addRow(tr("S&peed:"), m_fadingSpeed);
    left->addWidget(fading);

    QGroupBox* tone = Group(this, "ToneGroupBox", tr("Signal"), form);
    m_hum = IntegerBox(tone, "HumSpinBox", conditions::kHumRange, tr(" %"),
                       tr("A ripple of the note at 100 Hz, as from a poor power supply; 0 is none"));
    form->addRow(tr("H&um:"), m_hum);
    // Jitter, dash weight and chirp share this group with the hum but are stored in BandSettings
    // itself, while the hum belongs to its nested conditions.
    m_jitter = IntegerBox(tone, "JitterSpinBox", conditions::kJitterRange, tr(" %"),
                          tr("How irregular the fist is: each mark and space off by about this much"));
    form->addRow(tr("Fist &jitter:"), m_jitter);
    m_dashRatio = DecimalBox(tone, "DashRatioSpinBox", conditions::kDashRatioRange, 0.1, tr(" dots"),
                             tr("A dash's length in dots; 3.0 keeps the timing's own"));
    form->addRow(tr("D&ash weight:"), m_dashRatio);
    m_chirp = IntegerBox(tone, "ChirpSpinBox", conditions::kChirpRange, tr(" Hz"),
                         tr("Each mark starts this much above the tone and settles on it; 0 is none"));
    m_chirp->setSpecialValueText(tr("none"));
    form->addRow(tr("Trans&mitter chirp:"), m_chirp);
    left->addWidget(tone);

    QGroupBox* qrm = Group(this, "InterferenceGroupBox", tr("Other stations (QRM)"), form);
    m_stations = IntegerBox(qrm, "StationsSpinBox", conditions::kStationsRange, QString(),
                            tr("Stations 50 to 600 Hz away, each with its own speed and text; 0 is none"));
    m_stations->setSpecialValueText(tr("none"));
    form->addRow(tr("Stat&ions:"), m_stations);
    m_stationLevel = IntegerBox(qrm, "StationLevelSpinBox", conditions::kStationLevelRange, tr(" dB"),
                                tr("Their strength against the signal (each a little apart)"));
    form->addRow(tr("&Level:"), m_stationLevel);
    right->addWidget(qrm);

    QGroupBox* qrn = Group(this, "StaticGroupBox", tr("Static (QRN)"), form);
    m_crashRate = IntegerBox(qrn, "CrashRateSpinBox", conditions::kCrashRateRange, tr(" a minute"),
                             tr("Static crashes a minute; 0 is none"));
    m_crashRate->setSpecialValueText(tr("none"));
    form->addRow(tr("C&rashes:"), m_crashRate);
    m_crashLevel = IntegerBox(qrn, "CrashLevelSpinBox", conditions::kCrashLevelRange, tr(" dB"),
                              tr("The loudest crashes against the signal"));
    form->addRow(tr("Stren&gth:"), m_crashLevel);
    right->addWidget(qrn);

    QGroupBox* more = Group(this, "MoreGroupBox", tr("Sounding"), form);
    // The box holds an int, so it covers 0 to 2147483647, while seeds are handled as 64-bit
    // numbers; Show and Shown take care of larger ones.
    m_seed = IntegerBox(more, "SeedSpinBox", {0.0, static_cast<double>(std::numeric_limits<int>::max())},
                        QString(), tr("Where every random choice starts: the same seed sounds the same"));
    form->addRow(tr("S&eed:"), m_seed);
    m_previews = new QCheckBox(tr("Also for pre&views and typed keys"), more);
    m_previews->setObjectName(QStringLiteral("PreviewsCheckBox"));
    m_previews->setToolTip(tr("The character panels, the Test patterns and Translate > Keyboard sound "
                              "through the band too; otherwise only Translate > Text and the export do"));
    form->addRow(m_previews);
    right->addWidget(more);
    right->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* test =
        MakePracticeButton(this, "TestBitBtn", tr("&Test"), tr("Sound a few seconds with these conditions"));
    QPushButton* ok = MakePracticeButton(this, "OKBitBtn", tr("&OK"), tr("Use these conditions"), "ok");
    QPushButton* cancel = MakePracticeButton(this, "CancelBitBtn", tr("&Cancel"),
                                             tr("Keep the conditions as they are"), "cancel");
    QPushButton* help = MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on conditions"), "help");
    ok->setDefault(true);
    buttons->addWidget(test);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // These controls decide what UpdateEnabled greys out or writes; m_snr is here only for the
    // S-unit text. The connections are live before Show runs below, so its setters already fire
    // the slot.
    connect(m_noise, &QCheckBox::toggled, this, &TConditionsForm::UpdateEnabled);
    connect(m_snr, &QDoubleSpinBox::valueChanged, this, &TConditionsForm::UpdateEnabled);
    connect(m_fadingDepth, &QSpinBox::valueChanged, this, &TConditionsForm::UpdateEnabled);
    connect(m_stations, &QSpinBox::valueChanged, this, &TConditionsForm::UpdateEnabled);
    connect(m_crashRate, &QSpinBox::valueChanged, this, &TConditionsForm::UpdateEnabled);
    connect(test, &QPushButton::clicked, this, &TConditionsForm::TestBitBtnClick);
    connect(ok, &QPushButton::clicked, this, &TConditionsForm::OKBitBtnClick);
    // Cancel writes nothing back: the edits stay in the hidden controls until the next Open
    // overwrites them.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_actions.help)
            m_actions.help(kHelpContext);
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through the button's own click, so both share one handler.
    connect(f1, &QShortcut::activated, help, &QPushButton::click);
    // Fills the controls with default settings and, through UpdateEnabled, gives the S-unit label
    // its text, so that the sizeHint taken next allows for it.
    Show({});
    resize(sizeHint());
}

// The controls are refilled before the window appears, so edits dropped by an earlier Cancel do
// not come back.
void TConditionsForm::Open(const conditions::BandSettings& current)
{
    Show(current);
    ShowPracticeWindow(*this);
}

void TConditionsForm::Show(const conditions::BandSettings& s)
{
    // The whole struct is kept, both for the fields without a control and as the seed that Shown
    // compares the box with.
    m_hidden = s;
    const conditions::Conditions& c = s.conditions;
    m_noise->setChecked(c.noiseOn);
    m_snr->setValue(c.snrDb);
    // The integer boxes take whole numbers, so the cast drops a fraction: a stored 2.9 would be
    // shown as 2.
    m_bandwidth->setValue(static_cast<int>(c.bandwidthHz));
    m_fadingDepth->setValue(static_cast<int>(c.fadingDepthDb));
    m_fadingSpeed->setCurrentIndex(c.fadingSpeed == conditions::FadingSpeed::Fast ? 1 : 0);
    m_stations->setValue(c.stations);
    m_stationLevel->setValue(static_cast<int>(c.stationLevelDb));
    m_crashRate->setValue(static_cast<int>(c.crashesPerMinute));
    m_crashLevel->setValue(static_cast<int>(c.crashLevelDb));
    m_hum->setValue(static_cast<int>(c.humPercent));
    m_jitter->setValue(static_cast<int>(s.jitterPercent));
    m_dashRatio->setValue(s.dashRatio);
    m_chirp->setValue(static_cast<int>(s.chirpHz));
    // The seed is capped before the cast, so 5000000000 shows as 2147483647 and not as whatever
    // narrowing to int would leave.
    m_seed->setValue(static_cast<int>(std::min<std::uint64_t>(c.seed, std::numeric_limits<int>::max())));
    m_previews->setChecked(s.onPreviewsAndKeys);
    // The setters signal only when a value changes, and those that do signal run the slot while
    // later controls still hold old values. This last call sets the final state in either case.
    UpdateEnabled();
}

// Greyed-out controls are read too, so switching the noise off keeps its signal-to-noise value.
// For the seed, a stored 5000000000 leaves 2147483647 in the box, which equals the capped seed, so
// 5000000000 is returned; with 7 in the box the two differ and 7 is taken.
conditions::BandSettings TConditionsForm::Shown() const
{
    conditions::BandSettings s = m_hidden;
    conditions::Conditions& c = s.conditions;
    c.noiseOn = m_noise->isChecked();
    c.snrDb = m_snr->value();
    c.bandwidthHz = m_bandwidth->value();
    c.fadingDepthDb = m_fadingDepth->value();
    c.fadingSpeed =
        m_fadingSpeed->currentIndex() == 1 ? conditions::FadingSpeed::Fast : conditions::FadingSpeed::Slow;
    c.stations = m_stations->value();
    c.stationLevelDb = m_stationLevel->value();
    c.crashesPerMinute = m_crashRate->value();
    c.crashLevelDb = m_crashLevel->value();
    c.humPercent = m_hum->value();
    s.jitterPercent = m_jitter->value();
    s.dashRatio = m_dashRatio->value();
    s.chirpHz = m_chirp->value();
    // A seed above what the box holds stays as it was until the box is changed.
    if (static_cast<std::uint64_t>(m_seed->value()) !=
        std::min<std::uint64_t>(m_hidden.conditions.seed, std::numeric_limits<int>::max()))
        c.seed = static_cast<std::uint64_t>(m_seed->value());
    s.onPreviewsAndKeys = m_previews->isChecked();
    return s;
}

// Works from the controls' present values alone, so it can run at any time after construction and
// repeated calls do no harm. It changes no setting, only what can be edited and the label.
void TConditionsForm::UpdateEnabled()
{
    const bool noise = m_noise->isChecked();
    m_snr->setEnabled(noise);
    // The bandwidth has two users: with noise off and 5 crashes a minute it stays editable, and
    // only with noise off and 0 crashes is it greyed out.
    m_bandwidth->setEnabled(noise || m_crashRate->value() > 0);
    m_fadingSpeed->setEnabled(m_fadingDepth->value() > 0);
    m_stationLevel->setEnabled(m_stations->value() > 0);
    m_crashLevel->setEnabled(m_crashRate->value() > 0);
    // The reading depends on the signal-to-noise box alone and is given with one decimal.
    m_sUnits->setText(noise ? tr("The noise reads S%1 under a signal of S9.")
                                  .arg(conditions::NoiseSUnits(m_snr->value()), 0, 'f', 1)
                            : tr("No noise: the signal alone."));
}

// The dialog is already off the screen when the action runs. Hiding leaves the controls alone, so
// Shown still reads the confirmed values. An unset action is skipped, because calling an empty
// std::function throws.
void TConditionsForm::OKBitBtnClick()
{
    hide();
    if (m_actions.apply)
        m_actions.apply(Shown());
}

// The dialog stays open and m_hidden is left as it was, so a tested set of values can still be
// dropped with Cancel.
void TConditionsForm::TestBitBtnClick()
{
    if (m_actions.test)
        m_actions.test(Shown());
}

} // namespace forms
