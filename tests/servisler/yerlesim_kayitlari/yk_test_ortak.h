// Bu klasörün testlerinin ortak kurulumu: geçici ev klasöründe hazır veritabanı.
#pragma once

#include "test_yardimci.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <gtest/gtest.h>

namespace yk_test {

// Fixture that gives each test a temporary home directory and a ready database. The database is
// prepared only after kayit_merkezi_yukle has run.
struct HazirVeritabani : ::testing::Test {
    test::GeciciEv ev;
    void SetUp() override {
        kayit_merkezi_yukle();
        // Output printed while the database is prepared is captured and then dropped, so it stays
        // out of the test log.
        testing::internal::CaptureStdout();
        veritabanini_hazirla();
        testing::internal::GetCapturedStdout();
    }
    // The statement and son_eklenen_id use the same fresh connection, so the returned id belongs
    // to this insert.
    static long long ekle(const std::string& sql, const std::vector<vt::Deger>& degerler) {
        vt::Baglanti db;
        db.calistir(sql, degerler);
        return db.son_eklenen_id();
    }
};

}  // namespace yk_test
