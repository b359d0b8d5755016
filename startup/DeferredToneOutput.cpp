/*
 * Forwards each tone call to an output opened on a worker thread; Choice() moves the future's
 * result into m_choice on first use, and both members are unlocked, so calls must stay on one
 * thread.
 */
#include "startup/DeferredToneOutput.h"

namespace startup {

// With the default launch policy the library could defer the opener until get(), and nothing would
// open in the background.
DeferredToneOutput::DeferredToneOutput(Opener open)
    : m_opening(std::async(std::launch::async, std::move(open)))
{}

platform::ToneOutputChoice& DeferredToneOutput::Choice()
{
    // A future gives its result once: get() leaves it without state, so later calls must find
    // m_choice filled. An exception from the opener comes out here.
    if (!m_choice)
        m_choice = m_opening.get();
    return *m_choice;
}

const platform::ToneOutputChoice& DeferredToneOutput::Choice() const
{
    if (!m_choice)
        m_choice = m_opening.get();
    return *m_choice;
}

void DeferredToneOutput::Play(std::shared_ptr<const platform::Keying> keying, double fromSeconds,
                              double atSeconds)
{
    Choice().output->Play(std::move(keying), fromSeconds, atSeconds);
}

void DeferredToneOutput::EndPiece(double endSeconds)
{
    Choice().output->EndPiece(endSeconds);
}

double DeferredToneOutput::HeardPieceSeconds(double nowSeconds) const
{
    return Choice().output->HeardPieceSeconds(nowSeconds);
}

std::string DeferredToneOutput::TakeSoundMessage()
{
    return Choice().output->TakeSoundMessage();
}

void DeferredToneOutput::ToneOn(std::uint16_t frequencyHz, double atSeconds)
{
    Choice().output->ToneOn(frequencyHz, atSeconds);
}

void DeferredToneOutput::ToneOff(double atSeconds)
{
    Choice().output->ToneOff(atSeconds);
}

void DeferredToneOutput::SetLatencyMode(platform::LatencyMode mode)
{
    Choice().output->SetLatencyMode(mode);
}

void DeferredToneOutput::Silence()
{
    Choice().output->Silence();
}

const std::string& DeferredToneOutput::SoundOffMessage()
{
    // The reference points into m_choice, which is not replaced once set, so it holds while this
    // object lives.
    return Choice().soundOffMessage;
}

} // namespace startup
