#pragma once

namespace brevanta
{

// Rights levels of the accounts: 0 administrator, 1 read/write/delete,
// 2 read/write, 3 read. A level outside 0..3 (a typed rights entry that
// matched no level stores -1; an edited database may hold anything) has no
// rights at all: it passes no gate and may not manage accounts.
namespace rights
{

inline constexpr int kAdministrator = 0;
inline constexpr int kLowest = 3;

inline bool defined(int level)
{
    return level >= kAdministrator && level <= kLowest;
}
// Create, edit, duplicate: levels 0 to 2.
inline bool canWrite(int level)
{
    return defined(level) && level <= 2;
}
// Delete: levels 0 and 1.
inline bool canDelete(int level)
{
    return defined(level) && level <= 1;
}
// Changing rights entries and saving an administrator account: level 0 alone.
inline bool managesAccounts(int level)
{
    return level == kAdministrator;
}
// The start-up stops ("User rights not defined.") only for a level below 0;
// a level above 3 logs in and can do nothing that is gated.
inline bool stopsStartup(int level)
{
    return level < kAdministrator;
}

} // namespace rights

} // namespace brevanta
