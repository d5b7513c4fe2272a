// Kaynak klasörü kuralı platform katmanındadır (belge üreticileri de
// kullanır); pencere kiti onu olduğu gibi sunar.
#pragma once

#include "platform/kaynak_yolu/kaynak_yolu.h"
