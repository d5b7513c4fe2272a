// Veritabanıyla çalışan testlerin ortak hazırlığı: (test::GeciciEv ile açılmış)
// taze ev klasöründe arşiv klasörlerini ve boş veritabanını kurar. Kurulumun
// konsola yazdığı başarı satırı yutulur. kayit_merkezi'ne bağlanan testler içindir.
#pragma once

#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <gtest/gtest.h>

namespace test {

inline void veritabani_kur() {
    kayit_merkezi_yukle();
    testing::internal::CaptureStdout();
    veritabanini_hazirla();
    testing::internal::GetCapturedStdout();
}

}  // namespace test
