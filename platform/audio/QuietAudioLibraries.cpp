/*
 * Replaces the error handlers of ALSA and JACK, and the info handler of JACK, with functions that
 * do nothing, so their messages are dropped.
 */
#include "platform/audio/QuietAudioLibraries.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

namespace platform {
namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

} // namespace

void QuietAudioLibraries()
{
    snd_lib_error_set_handler(&QuietAlsa);
    jack_set_error_function(&QuietJack);
    jack_set_info_function(&QuietJack);
}

} // namespace platform
