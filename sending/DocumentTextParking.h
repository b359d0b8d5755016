/*
 * Passes each text-parking call straight to the same-named document command and hands back its
 * result, keeping no state of its own, so callers need only know the TextParking interface.
 */
#pragma once

#include "documents/DocumentCommands.h"
#include "sending/TextParking.h"

namespace sending {

/// The document commands as the translator's text parking.
class DocumentTextParking final : public TextParking
{
public:
    explicit DocumentTextParking(documents::DocumentCommands& documents) : m_documents(documents) {}

    int StoreLinesAsSent() override { return m_documents.StoreLinesAsSent(); }
    void KeepTextForSending() override { m_documents.KeepTextForSending(); }
    void PutBackSentText() override { m_documents.PutBackSentText(); }
    [[nodiscard]] bool SaveTextForKeyboard() override { return m_documents.SaveTextForKeyboard(); }
    [[nodiscard]] bool RestoreTextAfterKeyboard() override { return m_documents.RestoreTextAfterKeyboard(); }

private:
    // Not owned: the object given to the constructor must outlive this one.
    documents::DocumentCommands& m_documents;
};

} // namespace sending
