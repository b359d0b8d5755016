/*
 * Runs a callsign sprint in one window: it keys a call, takes the typed answer, shows the verdict
 * and goes on to the next call until the sprint object reports that it is finished. Start, Repeat
 * and Enter all lead to PlayCurrentCall, which plans the whole call, hands it to the shared tone
 * gate and books a callback for its end. The link between sound and answer is m_soundingToken:
 * non-zero while a call sounds, and compared by the callback so that a late one does nothing.
 * Finish saves the score before the best list is read back from the same file. Closing the window
 * discards the sprint.
 */
#include "forms/SprintForm.h"

#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "engine/TimingModel.h"
#include "forms/AppContext.h"
#include "forms/FormFonts.h"
#include "forms/PracticeWindowLook.h"
#include "platform/core/TimePoints.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace forms {

namespace {

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, const QString& suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The range also guards what Open loads: setValue pulls a number outside it to the nearest
    // limit, so 5000 read for the tone is shown as 1000.
    spin->setRange(low, high);
    spin->setSuffix(suffix);
    spin->setFont(InterfaceFont(PointsForCharacterHeight(13), false));
    return spin;
}

QLabel* Label(QWidget* parent, const char* name, int height, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(InterfaceFont(PointsForCharacterHeight(height), bold));
    return label;
}

/// "12 of 50 right, up to 34 wpm", or "none of 50 right".
QString RightCalls(const sources::SprintScore& s)
{
    // With nothing right, the speed part is left out.
    if (s.RightCalls == 0)
        return QStringLiteral("none of %1 right").arg(sources::kSprintCalls);
    return QStringLiteral("%1 of %2 right, up to %3 wpm")
        .arg(s.RightCalls)
        .arg(sources::kSprintCalls)
        .arg(s.TopWpm);
}

// One row of the best list. The score is right-aligned to six places and month, day, hour and
// minute are padded with zeros, so rows line up in the list's Courier font: a score of 850 at five
// past nine starts with three spaces and shows 09:05.
QString ScoreLine(const sources::SprintScore& s)
{
    return QStringLiteral("%1  %2-%3-%4 %5:%6  %7")
        .arg(s.Score, 6)
        .arg(s.When.Date.Year)
        .arg(s.When.Date.Month, 2, 10, QLatin1Char('0'))
        .arg(s.When.Date.Day, 2, 10, QLatin1Char('0'))
        .arg(s.When.Hour, 2, 10, QLatin1Char('0'))
        .arg(s.When.Minute, 2, 10, QLatin1Char('0'))
        .arg(RightCalls(s));
}

} // namespace

TSprintForm::TSprintForm(AppContext& app, Hooks hooks, QWidget* parent)
    : QDialog(parent, kPracticeWindowFlags), m_app(app), m_hooks(std::move(hooks))
{
    SetPracticeWindowLook(*this, "SprintForm", tr("Callsign Sprint"));
    auto* layout = new QVBoxLayout(this);

    auto* settings = new QGroupBox(tr("Settings"), this);
    settings->setObjectName(QStringLiteral("SettingsGroupBox"));
    settings->setFont(InterfaceFont(PointsForCharacterHeight(13), true));
    auto* settingsLayout = new QHBoxLayout(settings);
    m_speedSpin =
        Spin(settings, "SpeedSpin", sources::kSprintLowestWpm, sources::kSprintHighestWpm, tr(" wpm"));
    m_toneSpin = Spin(settings, "ToneSpin", 100, 1000, tr(" Hz"));
    m_toneSpin->setSingleStep(10);
    m_attemptsSpin = Spin(settings, "AttemptsSpin", 1, 3, QString());
    const std::pair<QString, QSpinBox*> kSettings[] = {{tr("Starting spee&d:"), m_speedSpin},
                                                       {tr("&Tone:"), m_toneSpin},
                                                       {tr("&Attempts per call:"), m_attemptsSpin}};
    for (const auto& [caption, spin] : kSettings) {
        auto* label = new QLabel(caption, settings);
        label->setFont(InterfaceFont(PointsForCharacterHeight(13), false));
        // The buddy makes the caption's & letter move the focus to its spin box.
        label->setBuddy(spin);
        settingsLayout->addWidget(label);
        settingsLayout->addWidget(spin);
    }
    layout->addWidget(settings);

    m_statusLabel = Label(this, "StatusLabel", 14, true);
    layout->addWidget(m_statusLabel);
    auto* copyLine = new QHBoxLayout;
    auto* copyLabel = new QLabel(tr("&Your copy:"), this);
    copyLabel->setFont(InterfaceFont(PointsForCharacterHeight(13), false));
    m_copyEdit = new QLineEdit(this);
    m_copyEdit->setObjectName(QStringLiteral("CopyEdit"));
    m_copyEdit->setFont(FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(18)));
    m_copyEdit->setMaxLength(16);
    copyLabel->setBuddy(m_copyEdit);
    copyLine->addWidget(copyLabel);
    copyLine->addWidget(m_copyEdit, 1);
    layout->addLayout(copyLine);
    m_resultLabel = Label(this, "ResultLabel", 16, true);
    // Room for two lines is reserved from the start, so a verdict that wraps does not push the
    // list below it down.
    m_resultLabel->setMinimumHeight(QFontMetrics(m_resultLabel->font()).lineSpacing() * 2);
    m_resultLabel->setWordWrap(true);
    layout->addWidget(m_resultLabel);

    QLabel* bestCaption = Label(this, "BestLabel", 13, true);
    bestCaption->setText(tr("Best scores"));
    layout->addWidget(bestCaption);
    m_bestList = new QListWidget(this);
    m_bestList->setObjectName(QStringLiteral("BestList"));
    m_bestList->setFont(FontOrSubstitute(QStringLiteral("Courier"), PointsForCharacterHeight(13)));
    m_bestList->setMinimumHeight(QFontMetrics(m_bestList->font()).lineSpacing() * 6);
    m_bestList->setMinimumWidth(QFontMetrics(m_bestList->font()).averageCharWidth() * 58);
    // The list takes no focus, so a click on it during a sprint does not draw the typing away from
    // the copy field.
    m_bestList->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_bestList, 1);

    auto* buttons = new QHBoxLayout;
    m_startButton =
        MakePracticeButton(this, "StartBitBtn", tr("&Start"), tr("Start a sprint of 50 calls"), "start");
    m_repeatButton = MakePracticeButton(this, "RepeatBitBtn", tr("&Repeat"), tr("Hear the call again"));
    QPushButton* close =
        MakePracticeButton(this, "CloseBitBtn", tr("Cl&ose"), tr("Stop and close the window"));
    QPushButton* help =
        MakePracticeButton(this, "HelpBitBtn", tr("&Help"), tr("Help on the callsign sprint"), "help");
    // Push buttons in a QDialog are auto-default, and Enter in the copy field would then also
    // click one of them. Turned off, Enter means just the answer.
    for (QPushButton* button : {m_startButton, m_repeatButton, close, help})
        button->setAutoDefault(false);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_repeatButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(m_startButton, &QPushButton::clicked, this, &TSprintForm::StartBitBtnClick);
    connect(m_repeatButton, &QPushButton::clicked, this, &TSprintForm::RepeatBitBtnClick);
    connect(m_copyEdit, &QLineEdit::returnPressed, this, &TSprintForm::CopyEditReturn);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    ConnectEscapeAndHelp(*this, *close, *help, m_hooks.help, kHelpContext);
    // There is no sprint yet, so this shows the prompt and disables the copy field and Repeat.
    ShowStatus();
    resize(sizeHint());
}

// The tone gate belongs to the application and outlives this call, so a call still sounding is cut
// off here. A callback still booked finds m_self expired and does nothing.
TSprintForm::~TSprintForm()
{
    StopSprint();
}

void TSprintForm::Open()
{
    // Settings and scores are loaded only when no sprint is held. Opening the window again during
    // a sprint, or after one that has finished but was not closed, leaves its state and result on
    // view.
    if (!m_sprint) {
        sources::SettingsRead<sources::SprintSettings> read;
        if (!m_hooks.settingsFile.empty())
            read = sources::ReadSprintSettings(m_hooks.settingsFile);
        // The value is used even when a problem is reported, and without a settings file it is the
        // default one. The problem text is shown beside it.
        m_settings = read.Value;
        m_speedSpin->setValue(m_settings.StartWpm);
        m_toneSpin->setValue(m_settings.ToneHz);
        m_attemptsSpin->setValue(m_settings.AttemptsPerCall);
        if (!read.Problem.empty())
            m_resultLabel->setText(QString::fromStdString(read.Problem));
        ShowBestScores(std::nullopt);
    }
    ShowPracticeWindow(*this);
    (m_sprint ? static_cast<QWidget*>(m_copyEdit) : static_cast<QWidget*>(m_startButton))->setFocus();
}

// The values are listed by position, so their order must stay that of the fields of
// SprintSettings: speed, tone, attempts.
sources::SprintSettings TSprintForm::ShownSettings() const
{
    return {m_speedSpin->value(), m_toneSpin->value(), m_attemptsSpin->value()};
}

void TSprintForm::StartBitBtnClick()
{
    // A sprint may still be running. Its sound is stopped and its token cleared first, so the old
    // call's end is not reported to the new sprint.
    StopSprint();
    m_settings = ShownSettings();
    if (!m_hooks.settingsFile.empty()) {
        if (const std::string error = sources::WriteSprintSettings(m_hooks.settingsFile, m_settings);
            !error.empty())
            m_resultLabel->setText(QString::fromStdString(error));
    }
    // Without a seed hook the seed is 1 for every sprint.
    m_sprint = std::make_unique<sources::CallsignSprint>(m_settings, m_hooks.seed ? m_hooks.seed() : 1);
    m_resultLabel->clear();
    m_copyEdit->clear();
    // The field was disabled by ShowStatus or by Finish, and ShowStatus does not enable it again
    // once a sprint exists, so it is done here.
    m_copyEdit->setEnabled(true);
    m_copyEdit->setFocus();
    PlayCurrentCall();
}

// Sounds the current call again without telling the sprint, so no attempt is counted. If the call
// is still sounding, the new token makes the earlier end callback stale. The focus goes back to
// the copy field even when nothing is played.
void TSprintForm::RepeatBitBtnClick()
{
    if (m_sprint && !m_sprint->Finished())
        PlayCurrentCall();
    m_copyEdit->setFocus();
}

// Needs a sprint: m_sprint is used below without a check, so callers make or test it first. It
// sounds whatever CurrentCall returns, which serves for the next call, a second attempt and a
// repeat alike.
void TSprintForm::PlayCurrentCall()
{
    ShowStatus();
    // A missing mayPlay hook counts as permission.
    if (m_hooks.mayPlay && !m_hooks.mayPlay()) {
        m_resultLabel->setText(
            tr("The call waits while a text is being sent: press Repeat when it has ended."));
        m_app.toneGate.Silence();
        m_soundingToken = 0;
        return;
    }
    // The last argument has a floor of 10: at 8 wpm the two speeds passed are 8 and 10, at 25 wpm
    // both are 25.
    engine::Update_Code_Attributes(m_attributes, static_cast<std::int16_t>(m_sprint->Wpm()),
                                   static_cast<std::int16_t>(std::max(m_sprint->Wpm(), 10)));
    // The tone comes from the settings taken at Start, so turning the spin box during a sprint has
    // no effect until the next Start.
    m_attributes.FreqOfTone = static_cast<std::int16_t>(m_settings.ToneHz);
    const std::string call = m_sprint->CurrentCall();
    // Keyed ahead and handed to the output as one piece, so that it starts at once and the window stays
    // free for typing while it sounds.
    const engine::Piece piece = engine::PlanPiece(m_attributes, [&call](engine::CodeEngine& code) {
        // A gap goes before every character but the first, so a call of five characters gets four
        // gaps and no trailing one that would lengthen the piece.
        for (std::size_t i = 0; i < call.size(); ++i) {
            if (i > 0)
                code.CharacterGap();
            engine::SendCharacter(code, static_cast<unsigned char>(call[i]), engine::CodeTable::Standard,
                                  false, {});
        }
    });
    // One clock reading serves for both the start of the sound and its end. A piece of 2.4 s
    // started at 100.0 has its callback at 102.4.
    const double at = m_app.services.clock.NowSeconds();
    m_app.toneGate.Play(piece.keying, platform::PieceMoment(0.0), platform::ClockInstant(at));
    // The counter goes up before use, so the first token is 1 and 0 stays free to mean silence. If
    // token 3 is replaced by 4 through Repeat, the callback for 3 no longer matches and is
    // ignored.
    const int token = m_soundingToken = ++m_lastToken;
    // The callback holds a weak pointer to m_self instead of a bare this, because the window may
    // be destroyed before the time comes.
    m_app.services.eventPump.CallAt(at + piece.lengthSeconds,
                                    [self = std::weak_ptr<TSprintForm*>(m_self), token] {
                                        if (const auto alive = self.lock())
                                            (*alive)->CallEnded(token);
                                    });
}

// Reached from the timer booked in PlayCurrentCall. A token that differs from the current one
// belongs to a call that was repeated, answered early or stopped, and must not be reported as
// sounded.
void TSprintForm::CallEnded(int token)
{
    if (token != m_soundingToken || !m_sprint)
        return;
    m_soundingToken = 0;
    m_sprint->CallSounded(m_app.services.clock.NowSeconds());
}

void TSprintForm::CopyEditReturn()
{
    if (!m_sprint || m_sprint->Finished())
        return;
    // The time is taken once, so a call cut short by the answer ends at the same instant as the
    // answer is given.
    const double now = m_app.services.clock.NowSeconds();
    if (Sounding()) {
        // Answered before the call's end: the learner has heard enough, the rest is not sounded.
        m_app.toneGate.Silence();
        m_soundingToken = 0;
        m_sprint->CallSounded(now);
    }
    // Read before Answer, which may change the speed for the next call; the message must name the
    // speed this call was sent at.
    const int wpm = m_sprint->Wpm();
    const sources::SprintAnswer answer = m_sprint->Answer(m_copyEdit->text().toStdString(), now);
    const QString call = QString::fromStdString(answer.Call);
    // CallDone is false while the call has attempts left. The hint is then added, and
    // PlayCurrentCall below sounds the call again.
    if (answer.Right)
        m_resultLabel->setText(tr("<span style='color:#006000'>Right: %1 at %2 wpm, %3 points</span>")
                                   .arg(call)
                                   .arg(wpm)
                                   .arg(answer.Points));
    else
        m_resultLabel->setText(
            tr("<span style='color:#b00000'>Wrong: the call was %1%2</span>")
                .arg(call, answer.CallDone ? QString() : tr(" (hear it again and try once more)")));
    m_copyEdit->clear();
    if (m_sprint->Finished()) {
        Finish();
        return;
    }
    PlayCurrentCall();
}

void TSprintForm::Finish()
{
    ShowStatus();
    m_copyEdit->setEnabled(false);
    const sources::SprintScore score{m_hooks.now ? m_hooks.now() : practice::LocalMoment{}, m_sprint->Score(),
                                     m_sprint->RightCalls(), m_sprint->TopWpm()};
    // The last verdict is still in the label and is kept above the summary, so the text is built
    // from it before the label is set.
    QString text = m_resultLabel->text() + QStringLiteral("<br>") +
                   tr("Sprint over: %1 points, %2; %3 s from a call's end to your Enter on average.")
                       .arg(score.Score)
                       .arg(RightCalls(score))
                       .arg(m_sprint->MeanAnswerSeconds(), 0, 'f', 1);
    if (!m_hooks.scoresFile.empty()) {
        // The label shows rich text, so the error is escaped to keep characters such as < in it
        // from being read as tags.
        if (const std::string error = sources::AppendSprintScore(m_hooks.scoresFile, score); !error.empty())
            text += QStringLiteral("<br>") + QString::fromStdString(error).toHtmlEscaped();
    }
    m_resultLabel->setText(text);
    // Must follow the append: the list is read from the file, and the new score can be marked only
    // once it is there.
    ShowBestScores(score.Score);
    m_startButton->setFocus();
}

void TSprintForm::ShowStatus()
{
    if (!m_sprint) {
        m_statusLabel->setText(tr("Press Start: a call sounds; type it and press Enter."));
        m_copyEdit->setEnabled(false);
        m_repeatButton->setEnabled(false);
        return;
    }
    m_repeatButton->setEnabled(!m_sprint->Finished());
    // The call number is capped at the sprint's length, so a count that has run past the last call
    // still shows as the last.
    m_statusLabel->setText(tr("Call %1 of %2   %3 wpm   score %4")
                               .arg(std::min(m_sprint->CallNumber(), sources::kSprintCalls))
                               .arg(sources::kSprintCalls)
                               .arg(m_sprint->Wpm())
                               .arg(m_sprint->Score()));
}

// Rebuilds the list from the scores file with at most ten rows. Given latestScore, it sets in bold
// the first row with that score: if two rows have 300 points, only the upper one is marked, and
// none is if the score did not reach the list.
void TSprintForm::ShowBestScores(std::optional<int> latestScore)
{
    m_bestList->clear();
    if (m_hooks.scoresFile.empty()) {
        m_bestList->addItem(tr("Scores are not kept: there is no data folder."));
        return;
    }
    const sources::SettingsRead<std::vector<sources::SprintScore>> read =
        sources::ReadSprintScores(m_hooks.scoresFile);
    bool marked = false;
    for (const sources::SprintScore& s : sources::BestScores(read.Value, 10)) {
        m_bestList->addItem(ScoreLine(s));
        if (latestScore && !marked && s.Score == *latestScore) {
            QFont bold = m_bestList->font();
            bold.setBold(true);
            m_bestList->item(m_bestList->count() - 1)->setFont(bold);
            marked = true;
        }
    }
    if (read.Value.empty())
        m_bestList->addItem(tr("No sprint finished yet."));
    if (!read.Problem.empty())
        m_bestList->addItem(QString::fromStdString(read.Problem));
}

// Silences the tone gate only while this window's own call sounds, so that other sound is left
// alone. Clearing the token makes the booked callback stale. The sprint object stays; closeEvent
// drops it.
void TSprintForm::StopSprint()
{
    if (Sounding())
        m_app.toneGate.Silence();
    m_soundingToken = 0;
}

void TSprintForm::closeEvent(QCloseEvent* event)
{
    StopSprint();
    // Dropped before ShowStatus, which then shows the opening prompt and disables the fields. An
    // unfinished sprint leaves no score, since only Finish writes one, and the next Open loads the
    // settings afresh.
    m_sprint.reset();
    ShowStatus();
    m_resultLabel->clear();
    QDialog::closeEvent(event);
}

} // namespace forms
