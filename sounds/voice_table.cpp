// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the voice's table, one clip a line: its file, its espeak-ng voice and its words,
// separated by tabs, for make_sounds.sh to say.

#include "core/rules/spoken.h"

#include <cstdio>

int main()
{
    for (const spoken::Clip& clip : spoken::clips()) {
        const QByteArray line = (clip.file + u'\t' + clip.voice + u'\t' + clip.text).toUtf8();
        std::printf("%s\n", line.constData());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
