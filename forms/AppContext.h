#pragma once

#include "conditions/BandSettingsFile.h"
#include "documents/ParkedTextFile.h"
#include "documents/TextLines.h"
#include "engine/CodeAttributes.h"
#include "engine/CodeEngine.h"
#include "generation/CharacterSelection.h"
#include "platform/core/Beeper.h"
#include "platform/core/Clock.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/Help.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/Printer.h"
#include "platform/core/ProgressDialogs.h"
#include "platform/core/Shell.h"
#include "platform/core/ToneOutput.h"
#include "platform/qt/AppearanceDialogs.h"
#include "practice/Course.h"
#include "sending/SendState.h"
#include "sending/ToneGate.h"

#include <string>

namespace forms {

/// The platform services the windows use. The program passes the desktop's; tests pass fakes.
struct Services
{
    const platform::Clock& clock;
    platform::EventPump& eventPump;
    platform::ToneOutput& toneOutput;
    platform::MessageBoxes& messageBoxes;
    platform::Help& help;
    platform::Shell& shell;
    platform::Beeper& beeper;
    platform::AppearanceDialogs& appearanceDialogs;
    platform::FileDialogs& fileDialogs;
    platform::Printer& printer;
    platform::ProgressDialogs& progressDialogs;
};

/// The program-wide records, one instance for the whole run, with the services they work through.
/// The windows get it by reference; nothing here is global.
class AppContext
{
public:
    /// parking: where the text that keyboard translation parks may be kept.
    explicit AppContext(const Services& platformServices,
                        documents::ParkingPlaces parking = documents::ParkingPlacesFromEnvironment())
        : services(platformServices), parkingPlaces(std::move(parking)),
          toneGate(platformServices.toneOutput),
          codeEngine(platformServices.clock, platformServices.eventPump, toneGate, codeAttributes)
    {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Services services;
    /// Where keyboard translation may park the code window's text; the file is deleted when the program
    /// ends.
    documents::ParkingPlaces parkingPlaces;
    /// The way from the code engine to the tone output; shut when the program closes mid-character.
    sending::ToneGate toneGate;
    /// The applied sending settings; the Code Attributes dialog edits a copy.
    engine::CodeAttributes codeAttributes;
    engine::CodeEngine codeEngine;
    generation::CharacterSelection characterSelection;
    documents::TextLines textLines;
    /// The flags that sending shares with the windows.
    sending::SendState sendState;
    /// The Koch lesson, the last scored copy and the practice history; keeps nothing on disk until
    /// start-up opens it on the user's folders.
    practice::Course course;
    /// The band's conditions, the timing model and the fist in force (Options > Conditions), and the
    /// file that keeps them (empty: none is kept).
    conditions::BandSettings bandSettings;
    std::string bandSettingsPath;
};

} // namespace forms
