/*
 * Renders one scale's SyncOutcome in two shapes. PrintSyncOutcome writes lines for people: first,
 * when a verify ran, its summary and its differences, then a summary of what was sent.
 * PrintSyncJson writes one JSON object per call, using SyncStatusText for the status word.
 * JsonList writes each array of that object.
 */
#include "sync_report.h"

#include "json_text.h"

namespace scalink::cli {

namespace {

// Commas go only between elements and write must emit each element's whole text, so an empty list
// gives "[]".
template <typename List, typename Write>
void JsonList(std::ostream& out, const List& items, Write write)
{
    out << "[";
    bool first = true;
    for (const auto& item : items) {
        out << (first ? "" : ",");
        first = false;
        write(item);
    }
    out << "]";
}

}  // namespace

const char* SyncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::Ok: return "ok";
    case SyncStatus::Differs: return "differs";
    case SyncStatus::Refused: return "refused";
    case SyncStatus::Failed: return "failed";
    case SyncStatus::Absent: return "no-answer";
    }
    // This is reached only for a value outside the listed statuses.
    return "?";
}

void PrintSyncOutcome(std::ostream& out, const std::string& address, const SyncKind& kind, const SyncOutcome& outcome)
{
    // With a verify, its summary line and one line per missing, extra or changed row come before
    // anything else.
    if (const auto& verify = outcome.Verify) {
        out << address << ": " << (verify->InStep() ? "in step with the file" : "differs from the file") << ": "
            << verify->Same.size() << " rows alike, " << verify->Missing.size() << " missing, " << verify->Extra.size()
            << " extra, " << verify->Changed.size() << " changed\n";
        for (const int32_t key : verify->Missing) out << "  missing " << kind.Noun << " " << key << "\n";
        for (const int32_t key : verify->Extra) out << "  extra   " << kind.Noun << " " << key << "\n";
        for (const RowDifference& row : verify->Changed) {
            out << "  changed " << kind.Noun << " " << row.Key << ":";
            for (const FieldDifference& field : row.Fields)
                out << " " << field.Column << " '" << field.FileValue << "' (scale '" << field.ScaleValue << "')";
            out << "\n";
        }
    }
    // Refused, Failed and Absent outcomes get no send line, and their Message is not printed here.
    if (outcome.Status != SyncStatus::Ok && outcome.Status != SyncStatus::Differs) return;
    // A verify that left nothing to send or delete is already summed up by its lines above.
    if (outcome.Verify && outcome.ToSend == 0 && outcome.ToDelete == 0) return;
    out << address << ": ";
    if (outcome.FullPush) out << "every row: ";
    // Without a verify, an outcome with nothing to send still gets a line with its unchanged
    // count.
    if (outcome.ToSend == 0 && outcome.ToDelete == 0) {
        out << "in step, nothing to send (" << outcome.Unchanged << " rows)\n";
        return;
    }
    // The printed counts are Sent and Deleted, not ToSend and ToDelete.
    out << "sent " << outcome.Sent << " rows, deleted " << outcome.Deleted << " " << kind.Plural << ", " << outcome.Unchanged
        << " unchanged\n";
}

void PrintSyncJson(std::ostream& out, const std::string& address, const SyncOutcome& outcome, int attempts)
{
    // The status is the SyncStatusText word, so Absent appears as "no-answer".
    out << "{\"address\":" << JsonString(address) << ",\"status\":" << JsonString(SyncStatusText(outcome.Status))
        << ",\"code\":" << outcome.Code << ",\"message\":" << JsonString(outcome.Message, true) << ",\"warnings\":";
    JsonList(out, outcome.Warnings, [&](const std::string& warning) { out << JsonString(warning, true); });
    out << ",\"device_no\":" << JsonString(outcome.DeviceNo) << ",\"full\":" << (outcome.FullPush ? "true" : "false")
        << ",\"sent\":" << outcome.Sent << ",\"to_send\":" << outcome.ToSend << ",\"deleted\":" << outcome.Deleted
        << ",\"to_delete\":" << outcome.ToDelete << ",\"unchanged\":" << outcome.Unchanged
        << ",\"attempts\":" << attempts;
    // The verify object is written only when a verify ran, so readers must treat it as optional.
    if (const auto& verify = outcome.Verify) {
        const auto number = [&](int32_t key) { out << key; };
        out << ",\"verify\":{\"missing\":";
        JsonList(out, verify->Missing, number);
        out << ",\"extra\":";
        JsonList(out, verify->Extra, number);
        out << ",\"changed\":";
        JsonList(out, verify->Changed, [&](const RowDifference& row) {
            // The key is written under "lfcode" whatever the kind's key column is.
            out << "{\"lfcode\":" << row.Key << ",\"fields\":";
            JsonList(out, row.Fields, [&](const FieldDifference& field) {
                out << "{\"name\":" << JsonString(field.Column, true) << ",\"file\":" << JsonString(field.FileValue, true)
                    << ",\"scale\":" << JsonString(field.ScaleValue, true) << "}";
            });
            out << "}";
        });
        out << "}";
    }
    out << "}";
}

}  // namespace scalink::cli
