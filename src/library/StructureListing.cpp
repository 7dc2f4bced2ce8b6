/*
 * Builds the structure listing by walking the tree's divisions, departments and workflows under
 * the filter. It collects one row per document, or one placeholder row for a level with nothing
 * below it, and only then writes all rows through the scratch run at once.
 */
#include "library/StructureListing.h"

#include <QVariant>

#include "core/data/ScratchRun.h"
#include "library/ZoomTree.h"

namespace StructureListing {

namespace {

bool matches(const QString& filter, const QString& abbr)
{
    // An empty filter means no limit; otherwise both sides are trimmed and compared ignoring case,
    // so " qa" matches "QA". A filter of only spaces is not empty, so it matches only an
    // abbreviation that is blank once trimmed.
    return filter.isEmpty() || filter.trimmed().compare(abbr.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

void Fill(ScratchRun& run, const ZoomTree& tree, const Filter& filter)
{
    // The structure is read first, then written in one short transaction.
    QList<QVariantList> lines;
    auto line = [&](const QString& division, const QString& department, const QString& workflow,
                    const ZoomNode* document) {
        // Values follow Columns. SeqNo is the count before the append, so rows number 0, 1, 2 and
        // so on.
        lines.append({division, department, workflow, document ? QVariant(document->Key) : QVariant(),
                      document ? QVariant(document->Title) : QVariant(), int(lines.size()),
                      document && document->EffDate.isValid() ? QVariant(document->EffDate) : QVariant()});
    };
    for (const ZoomNode& div : tree.Divisions()) {
        if (!matches(filter.div, div.Key))
            continue;
        bool anyDepartment = false;
        for (const ZoomNode& dep : tree.Departments(div.Key)) {
            if (!matches(filter.dep, dep.Key))
                continue;
            anyDepartment = true;
            bool anyWorkflow = false;
            for (const ZoomNode& wfl : tree.Workflows(div.Key, dep.Key)) {
                if (!matches(filter.wfl, wfl.Key))
                    continue;
                anyWorkflow = true;
                const QList<ZoomNode> documents = filter.procedures && wfl.HasChildren
                                                      ? tree.DatedDocuments(div.Key, dep.Key, wfl.Key)
                                                      : QList<ZoomNode>();
                if (documents.isEmpty())
                    line(div.Text, dep.Text, wfl.Text, nullptr);
                for (const ZoomNode& document : documents)
                    line(div.Text, dep.Text, wfl.Text, &document);
            }
            // Only matching workflows count, so a department whose workflows all fail the filter
            // still gets a row with NoName as its workflow.
            if (!anyWorkflow)
                line(div.Text, dep.Text, NoName, nullptr);
        }
        if (!anyDepartment)
            line(div.Text, NoName, NoName, nullptr);
    }
    run.Fill([&] {
        for (const QVariantList& values : lines)
            run.Insert(values);
    });
}

} // namespace StructureListing
