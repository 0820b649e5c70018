// The validators: one per argument kind. Each takes the argument text, judges it and on
// failure appends its fixed message with the line, reports it and answers false. A validator
// never changes gsArgs.
//
// The kinds that are a range of numbers are judged by CheckRange on their row of the range
// table (the value rounded where the row says so); each named validator of such a kind is
// that row. The others (motor lists, options, files, the datalog range, defines) have code of
// their own.
#pragma once

#include <string_view>

#include "language/command_table.h"
#include "language/language.h"

namespace tolle {

// Judges the argument by the row of a range kind (IsRangeKind), for the chosen brick kind.
bool CheckRange(Language& lang, ArgKind kind, std::string_view s);

bool CheckConstant(Language& lang, std::string_view s, bool positive, bool byte);
bool CheckSmallConstant(Language& lang, std::string_view s, bool upTo6);
bool CheckRandomConstant(Language& lang, std::string_view s, bool byte, bool small);
bool CheckVarNumber(Language& lang, std::string_view s);
bool CheckTimerNumber(Language& lang, std::string_view s);
bool CheckSensorNumber(Language& lang, std::string_view s);
bool CheckSensorType(Language& lang, std::string_view s);
bool CheckSensorMode(Language& lang, std::string_view s);
bool CheckSensorSlope(Language& lang, std::string_view s);
bool CheckTachoNumber(Language& lang, std::string_view s);
bool CheckMotorCurrentNumber(Language& lang, std::string_view s);
bool CheckAGCNumber(Language& lang, std::string_view s);
bool CheckPBMessageNumber(Language& lang, std::string_view s);
bool CheckWatchNumber(Language& lang, std::string_view s);
bool CheckMotorList(Language& lang, std::string_view s);
bool CheckDriveNumbers(Language& lang, std::string_view a, std::string_view b, bool two);
bool CheckTaskNumber(Language& lang, std::string_view s);
bool CheckSubNumber(Language& lang, std::string_view s);
bool CheckProgramNumber(Language& lang, std::string_view s);
bool CheckRelOp(Language& lang, std::string_view s);
bool CheckTime(Language& lang, std::string_view s, bool zeroAllowed);
bool CheckPauseTime(Language& lang, std::string_view s);
bool CheckFrequency(Language& lang, std::string_view s);
bool CheckSystemSound(Language& lang, std::string_view s);
bool CheckTxNumber(Language& lang, std::string_view s);
bool CheckWatchValue(Language& lang, std::string_view s, bool minutes);
bool CheckRetries(Language& lang, std::string_view s, bool download);
bool CheckFileOption(Language& lang, std::string_view s);
bool CheckLogOption(Language& lang, std::string_view s);
bool CheckDigits(Language& lang, std::string_view s);
// Opens the file for appending (creating it when missing) and closes it at once; a dry run
// only finds out whether it could.
bool CheckFileName(Language& lang, std::string_view s);
// Asks the brick for its datalog size (entry 0) and judges From and Size against it.
bool CheckDatalogRange(Language& lang, std::string_view from, std::string_view size);
bool CheckDuplicateDefine(Language& lang, std::string_view name);
bool CheckDefineValue(Language& lang, std::string_view s);
// Stores the first free slot's index in giFreeDefine.
bool FindFreeDefine(Language& lang);

}  // namespace tolle
