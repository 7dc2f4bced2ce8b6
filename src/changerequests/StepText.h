#pragma once

#include <QString>

#include "core/data/DataMod.h"

namespace Das {

// Runs step inside a transition; a failure that running again cannot mend
// carries the step's text in front of the cause, a clash with another client
// stays as it is (RunInTransaction runs the transition again).
template <class Step>
void WithStepText(const QString& text, Step step)
{
    try {
        step();
    } catch (const DatabaseError& e) {
        if (e.isRetryable())
            throw;
        throw DatabaseError(text + QStringLiteral("\n") + e.message(), e.nativeCode());
    }
}

} // namespace Das
