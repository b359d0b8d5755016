#pragma once

namespace sending {

/// Where the translator keeps the code window's text while a sending or keyboard translation uses the
/// window: all it asks of the document commands.
class TextParking
{
public:
    virtual ~TextParking() = default;

    /// Stores the code window's lines as they are sent (its first 300, each cut to 100 characters) as
    /// TextLines 1..n, and returns n (0 for an empty window).
    [[nodiscard]] virtual int StoreLinesAsSent() = 0;
    /// Before a sending empties the code window: keeps its whole text and its modified flag.
    virtual void KeepTextForSending() = 0;
    /// After the sending ended or was cancelled: the code window holds again what KeepTextForSending kept.
    virtual void PutBackSentText() = 0;
    /// Start of keyboard translation: parks the code window's lines in the parked-text file. False, after
    /// an error box, when it could not be written; keyboard translation must then not start.
    [[nodiscard]] virtual bool SaveTextForKeyboard() = 0;
    /// Cancel after keyboard translation: puts the parked lines back. False, after an error box, when they
    /// cannot be read; the code window then keeps its text.
    [[nodiscard]] virtual bool RestoreTextAfterKeyboard() = 0;
};

} // namespace sending
