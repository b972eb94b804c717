// Where a setting of a gate came from, in the order in which one source
// overrides another: a policy file over the defaults, the command line over
// both. Shared by check and diff, whose limits the reports show with their
// source.
#ifndef TAVRINK_HOST_RECORDS_SETTING_FROM_H_
#define TAVRINK_HOST_RECORDS_SETTING_FROM_H_

enum SettingFrom { FROM_DEFAULT, FROM_POLICY_FILE, FROM_COMMAND_LINE };

// "default", "policy file", "command line": as the reports name them.
inline const char* SettingFromName(SettingFrom eFrom) {
  static const char* const kNames[] = {"default", "policy file",
                                       "command line"};
  return kNames[eFrom];
}

#endif  // TAVRINK_HOST_RECORDS_SETTING_FROM_H_
