// The DataLog button's retrieval: the brick's whole datalog read in pieces and shown.
//
// The steps, with the progress window telling each phase: refuse the CyberMaster (it keeps no
// datalog), set up the link and make sure the brick answers, read entry 0 (its value is the
// number of entries, entry 0 included), then read entries 0 to count - 1 in pieces of at most
// 50 with the bar showing the entries read so far. giDatalogLast and gvDatalog then hold the
// entries and the screen's datalog window shows them.
//
// Every failure shows its box, closes the progress window and leaves the datalog window as it
// was; entries read before a failure are dropped. An answer that cannot be a datalog (no
// entry 0, a negative count, a piece shorter than asked for) is a retrieval error as a missing
// answer is, so a list is never shown as the whole log when part of it was not read.
#pragma once

#include <cstdint>
#include <string_view>

#include "language/language.h"

namespace tolle::station {

// Entries asked for in one upload.
inline constexpr int kDatalogPieceEntries = 50;

namespace datalog_text {
inline constexpr std::string_view kVerifying = "Verifying Brick...";
inline constexpr std::string_view kCheckingSize = "Checking Datalog Size...";
inline constexpr std::string_view kRetrieving = "Retrieving Datalog...";
inline constexpr std::string_view kWrongBrickTitle = "Wrong Brick";
inline constexpr std::string_view kWrongBrick =
    "This command is not available for the Cybermaster system!";
inline constexpr std::string_view kNoBrickTitle = "Brick Communication Error";
inline constexpr std::string_view kNoBrick =
    "Brick cannot be located!  Make sure\r\n"
    "it is within range of the IR tower and\r\n"
    "turned on.  Also, make sure COM port\r\n"
    "is correctly set.  Datalog will be\r\n"
    "aborted.";
inline constexpr std::string_view kRetrievalErrorTitle = "Datalog Retrieval Error";
inline constexpr std::string_view kRetrievalError = "Error retrieving datalog.";
}  // namespace datalog_text

enum class DatalogOutcome : uint8_t {
  kShown,           // read whole and shown
  kWrongBrick,      // the CyberMaster is chosen
  kNoBrick,         // the brick did not answer
  kRetrievalError,  // the size or a piece could not be read
};

// Runs the retrieval on the language's brick and screen (lang.g gives the port and the kind).
DatalogOutcome RetrieveDatalog(Language& lang);

}  // namespace tolle::station
