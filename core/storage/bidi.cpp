// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/bidi.h"

#include <QVarLengthArray>

#include <algorithm>

namespace bidi {
namespace {

// Keeps the direction controls in a piece of text from acting outside it. isolated() walks the
// text once with a stack of what is still open, drops the closing controls that match nothing on
// that stack, and closes what remains at the end. hasDirectionalControls() only looks, and shares
// the two predicates below, so both functions agree on what opens an embedding or an isolate.
constexpr char16_t leftToRightEmbedding = 0x202a;
constexpr char16_t rightToLeftEmbedding = 0x202b;
constexpr char16_t popDirectionalFormatting = 0x202c;
constexpr char16_t leftToRightOverride = 0x202d;
constexpr char16_t rightToLeftOverride = 0x202e;
constexpr char16_t leftToRightIsolate = 0x2066;
constexpr char16_t rightToLeftIsolate = 0x2067;
constexpr char16_t firstStrongIsolate = 0x2068;
constexpr char16_t popDirectionalIsolate = 0x2069;

bool opensEmbedding(char16_t c)
{
    return c == leftToRightEmbedding || c == rightToLeftEmbedding || c == leftToRightOverride ||
           c == rightToLeftOverride;
}

bool opensIsolate(char16_t c)
{
    return c == leftToRightIsolate || c == rightToLeftIsolate || c == firstStrongIsolate;
}

} // namespace

QString isolated(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QChar(firstStrongIsolate);
    // What the text has opened and not yet closed: true for an isolate, false for an embedding
    // or an override.
    QVarLengthArray<bool, 8> open;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (opensEmbedding(code) || opensIsolate(code)) {
            open.append(opensIsolate(code));
        } else if (code == popDirectionalFormatting) {
            // POP DIRECTIONAL FORMATTING cannot reach through an isolate, so it is dropped too
            // when the innermost open item is one, even if an embedding was opened before that
            // isolate.
            if (open.isEmpty() || open.last())
                continue; // closes nothing inside the name
            open.removeLast();
        } else if (code == popDirectionalIsolate) {
            // Searching from the end finds the innermost isolate. With open = {false, true,
            // false}, rend - isolate is 2, so the stack shrinks to 1 and only the outer embedding
            // stays open.
            const auto isolate = std::find(open.rbegin(), open.rend(), true);
            if (isolate == open.rend())
                continue;
            // It also closes the embeddings opened inside that isolate.
            open.resize(open.rend() - isolate - 1);
        }
        out += c;
    }
    // Closed innermost first, the reverse of the order of opening, so that each control added here
    // matches the item it is meant for.
    while (!open.isEmpty()) {
        out += QChar(open.last() ? popDirectionalIsolate : popDirectionalFormatting);
        open.removeLast();
    }
    out += QChar(popDirectionalIsolate);
    return out;
}

bool hasDirectionalControls(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return opensEmbedding(code) || opensIsolate(code) || code == popDirectionalFormatting ||
               code == popDirectionalIsolate;
    });
}

} // namespace bidi
