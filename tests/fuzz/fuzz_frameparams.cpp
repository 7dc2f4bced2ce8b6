// JUVA_FUZZ_MODULES: links the subsystems' library.
// Feeds arbitrary bytes to the frame parameter reader as the parameter texts
// of every frame kind: each answers settings or an error that names its key
// and its whole value (characters that do not print escaped). A dial refuses
// only a type that is no number; its other numbers are held within their
// bounds, and its period starts on a calendar date no later than today. A switch is on
// exactly when its text occurs; windowed values fit
// their window and hold no ";". The same bytes, read as a grid row text, go
// through the graphical macros.

#include "gaf/DialCount.h"
#include "gaf/FrameMacros.h"
#include "gaf/FrameParams.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte splits the input into the two parameter texts.
    const qsizetype split = size > 0 ? qsizetype(data[0]) % (bytes.size() + 1) : 0;
    const QString text = QString::fromUtf8(bytes.mid(1, split));
    const QString text2 = QString::fromUtf8(bytes.mid(1 + split));

    for (int kind = 13; kind <= 22; ++kind) {
        try {
            const FrameParams::FrameSettings s = FrameParams::parse(kind, text, text2, {"GAF", "Frame"});
            check(s.Kind == kind);
            if (kind == 13)
                check(s.AuditOn == !text.contains(QLatin1String("AUDIT=NO;")));
            if (kind == 14)
                check(s.StartupBlank == text.contains(QLatin1String("STARTUPBLANK=YES;")));
            if (kind == 18)
                check(s.SeeAll == text.contains(QLatin1String("SEEALL=YES;")));
            if (kind == 16) {
                check(s.FromID.size() < 25 && !s.FromID.contains(QLatin1Char(';')));
                check(s.ToID.size() < 25 && !s.ToID.contains(QLatin1Char(';')));
                check(s.Grid.Headings.size() <= text2.count(QLatin1Char(';')));
            }
            if (kind == 20)
                check(s.GifLoop == text2.contains(QLatin1String("GIFLOOP=YES;")));
            if (kind >= 13 && kind <= 18)
                check(s.ObjColor >= 0 && s.ObjColor <= 7
                      && (s.ObjColor == 0 || text.contains(FrameParams::ColourSwitches().at(s.ObjColor - 1))));
            if (kind == 21) {
                const FrameParams::DialSettings& d = s.Dial;
                check(d.DialType >= 0 && d.DialType <= 13);
                check(d.MaxValue >= 0 && d.MaxValue <= FrameParams::MaxDialScale);
                check(d.DivisionCount >= 0 && d.DivisionCount <= FrameParams::MaxDialDivisions);
                check(d.PeriodValue >= 0 && d.PeriodValue <= FrameParams::MaxPeriodValue(d.PeriodUnit));
                const DialCount dial(s.Dial, QString());
                const QString from = dial.GetFromDate();
                check(from.size() == 10 && from <= dial.GetToDate());
            }
        } catch (const FrameParams::FrameParamError& e) {
            check(!e.Key.isEmpty() && !e.message().isEmpty() && e.message().contains(FrameParams::Shown(e.Value)));
            check(kind != 21 || e.Key == QLatin1String("DT"));
        }
    }
    for (const char* key : {"LEV1=", "FROMID="}) {
        const QString value = FrameParams::WindowedValue(text, QLatin1String(key), 10);
        check(value.size() < 10 && !value.contains(QLatin1Char(';')));
    }

    FrameMacros::MacroValues values;
    values.Graphical = true;
    values.GridRowText = text + text2;
    FrameMacros::ExpandMacros(text2 + text, values);
    for (const auto& [name, value] : FrameMacros::ReadGridRowText(values.GridRowText))
        check(!name.contains(QLatin1String("COL]=[VAL")) && !value.contains(QLatin1String("VAL]")));
    return 0;
}
