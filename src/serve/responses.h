#pragma once

// The status lines of the DICT protocol as this server words them, in one
// place. A line that carries a count or names is made by the session from
// its code and its text.

#include <string_view>

namespace quildo::serve::reply {

inline constexpr std::string_view kDatabasesPresent = "110";     // 110 n databases present
inline constexpr std::string_view kStrategiesAvailable = "111";  // 111 n strategies available
inline constexpr std::string_view kDatabaseInformation = "112 database information follows";
inline constexpr std::string_view kHelpFollows = "113 help text follows";
inline constexpr std::string_view kServerInformation = "114 server information follows";
inline constexpr std::string_view kDefinitionsRetrieved = "150";  // 150 n definitions retrieved
inline constexpr std::string_view kDefinitionFollows = "151";     // 151 "word" db "description"
inline constexpr std::string_view kMatchesFound = "152";          // 152 n matches found
inline constexpr std::string_view kStatus = "210";
inline constexpr std::string_view kBanner = "220";
inline constexpr std::string_view kBye = "221 bye";
inline constexpr std::string_view kAuthenticated = "230 Authentication successful";
inline constexpr std::string_view kOk = "250 ok";
inline constexpr std::string_view kMimeOk = "250 ok - using MIME headers";
inline constexpr std::string_view kUnavailable = "420 Server temporarily unavailable";
inline constexpr std::string_view kShuttingDown = "421 Server shutting down at operator request";
inline constexpr std::string_view kNotRecognized = "500 Syntax error, command not recognized";
inline constexpr std::string_view kLineTooLong = "500 Syntax error, line too long";
inline constexpr std::string_view kIllegalParameters = "501 Syntax error, illegal parameters";
inline constexpr std::string_view kNotImplemented = "502 Command not implemented";
inline constexpr std::string_view kParameterNotImplemented = "503 Command parameter not implemented";
inline constexpr std::string_view kAccessDenied = "530 Access denied";
inline constexpr std::string_view kAuthDenied = "531 Access denied, use \"SHOW INFO\" for server information";
inline constexpr std::string_view kUnknownMechanism = "532 Access denied, unknown mechanism";
inline constexpr std::string_view kInvalidDatabase = "550 Invalid database, use \"SHOW DB\" for list of databases";
inline constexpr std::string_view kInvalidStrategy =
    "551 Invalid strategy, use \"SHOW STRAT\" for a list of strategies";
inline constexpr std::string_view kNoMatch = "552 No match";
inline constexpr std::string_view kNoDatabases = "554 No databases present";
inline constexpr std::string_view kNoStrategies = "555 No strategies available";

// What OPTION MIME puts before every text.
inline constexpr std::string_view kMimeHeader =
    "Content-type: text/plain; charset=utf-8\r\nContent-transfer-encoding: 8bit\r\n\r\n";

inline constexpr std::string_view kHelpText =
    "DEFINE database word         -- look up word in database\n"
    "MATCH database strategy word -- match word in database using strategy\n"
    "SHOW DB                      -- list all accessible databases\n"
    "SHOW DATABASES               -- list all accessible databases\n"
    "SHOW STRAT                   -- list available matching strategies\n"
    "SHOW STRATEGIES              -- list available matching strategies\n"
    "SHOW INFO database           -- provide information about the database\n"
    "SHOW SERVER                  -- provide site-specific information\n"
    "OPTION MIME                  -- use MIME headers\n"
    "CLIENT info                  -- identify client to server\n"
    "AUTH user string             -- provide authentication information\n"
    "STATUS                       -- display timing information\n"
    "HELP                         -- display this help information\n"
    "QUIT                         -- terminate connection\n"
    "\n"
    "The database \"*\" searches every database, \"!\" those up to the first with a match;\n"
    "the strategy \".\" is the default (lev).";

}  // namespace quildo::serve::reply
