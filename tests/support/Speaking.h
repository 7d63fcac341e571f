// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool speaks a language for the life of a scope, Korean again after it.
#include "words/Language.h"

class Speaking {
public:
  explicit Speaking(Language language) { UseLanguage(language); }
  ~Speaking() { UseLanguage(Language::Korean); }
  Speaking(const Speaking &) = delete;
  Speaking &operator=(const Speaking &) = delete;
};
