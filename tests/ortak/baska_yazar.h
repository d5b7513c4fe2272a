// Veritabanını açık tutan başka bir program: ayrı bir süreç (fork), verilen
// günlük kipinde (PRAGMA journal_mode: delete, truncate, persist, memory,
// off, wal) tek bir bağlantı açar ve bağlantıyı sonuna kadar açık tutar. Her
// komutta okula bir öğrenci ekler (her biri ayrı onaylanır, okul numarası
// komutla gelir) ve sonucunu bildirir: onaylandı ya da SQLite'ın hatası.
//
// Eşzamanlılık sabit beklemesiz, komutla yürür: `yaz` eklemeyi yapar ve
// sonucunu bekler; `kilitte_yazmaya_basla` (bir işlemin kilidi tutulurken,
// kancasından) eklemeye başlar ve yazar kilidi beklemeye düşünce (SQLite'ın
// meşgul işleyicisi çağrılınca) döner; sonucu işlem bittikten sonra
// `sonucu_al` verir. Meşgul işleyicisi kilit bırakılana kadar 1 ms aralıkla
// yeniden dener (takılmaya karşı en çok BEKLEME_SINIRI_MS).
//
// Süreç, bu süreçte veritabanına hiçbir bağlantı açık değilken kurulmalı
// (çocuk SQLite'ın süreç içi kilit kayıtlarını devralır). Ham SQLite
// katmanına bağlanan testler içindir.
#pragma once

#include "test_yardimci.h"

#include <cstring>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

class BaskaYazar {
public:
    BaskaYazar(const std::string& yol, const std::string& gunluk_kipi) {
        if (::pipe(ana_) != 0 || ::pipe(alt_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ana_[1]);
            ::close(alt_[0]);
            ::_exit(calis(yol, gunluk_kipi));
        }
        ::close(ana_[0]);
        ::close(alt_[1]);
        kip_ = metin_oku();
    }
    ~BaskaYazar() { bitir(); }
    BaskaYazar(const BaskaYazar&) = delete;
    BaskaYazar& operator=(const BaskaYazar&) = delete;

    // Bağlantının SQLite'a kurdurabildiği günlük kipi (bağlanamadıysa boş).
    const std::string& kip() const { return kip_; }

    struct Sonuc {
        bool onaylandi = false;
        std::string hata;   // onaylanmadıysa SQLite'ın iletisi
    };

    // `no` numaralı öğrenciyi ekler ve sonucunu bekler.
    Sonuc yaz(int no) {
        gonder('Y', no);
        return sonuc_oku(isaret());
    }

    // Eklemeye başlar. Yazar kilidi beklemeye düştüyse true döner (sonuç
    // sonra sonucu_al ile alınır); beklemeden bittiyse false (sonuç yine
    // sonucu_al ile alınır).
    bool kilitte_yazmaya_basla(int no) {
        gonder('B', no);
        const char c = isaret();
        if (c == 'W') return true;
        bekleyen_ = sonuc_oku(c);
        bekleyen_hazir_ = true;
        return false;
    }
    Sonuc sonucu_al() {
        if (bekleyen_hazir_) {
            bekleyen_hazir_ = false;
            return bekleyen_;
        }
        return sonuc_oku(isaret());
    }

    // Bağlantıyı kapatır ve sürecin bitmesini bekler (yıkıcı da çağırır).
    void bitir() {
        if (pid_ <= 0) return;
        const char x[1 + sizeof(int)] = {'X'};
        [[maybe_unused]] const ssize_t n = ::write(ana_[1], x, sizeof x);
        ::close(ana_[1]);
        ::close(alt_[0]);
        int durum = 0;
        ::waitpid(pid_, &durum, 0);
        pid_ = -1;
    }

private:
    char isaret() {
        char c = 0;
        return oku(&c, 1) ? c : 0;
    }
    bool oku(void* hedef, size_t n) {
        auto* p = static_cast<char*>(hedef);
        while (n > 0) {
            pollfd pf{alt_[0], POLLIN, 0};
            if (::poll(&pf, 1, BEKLEME_SINIRI_MS) <= 0) return false;
            const ssize_t r = ::read(alt_[0], p, n);
            if (r <= 0) return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    std::string metin_oku() {
        int n = 0;
        if (!oku(&n, sizeof n) || n < 0 || n > 4096) return {};
        std::string s(static_cast<size_t>(n), '\0');
        if (n > 0 && !oku(s.data(), s.size())) return {};
        return s;
    }
    Sonuc sonuc_oku(char c) {
        Sonuc s;
        if (c == 'O') s.onaylandi = true;
        else if (c == 'H') s.hata = metin_oku();
        else s.hata = "yazar cevap vermedi";
        return s;
    }
    void gonder(char c, int no) {
        char t[1 + sizeof(int)];
        t[0] = c;
        std::memcpy(t + 1, &no, sizeof no);
        if (::write(ana_[1], t, sizeof t) != static_cast<ssize_t>(sizeof t)) throw std::runtime_error("write");
    }

    // ---- Çocuk süreç
    struct Cocuk {
        int yaz_fd;
        bool bildir = false;   // kilidi beklemeye düşünce 'W' yazılsın (bir kez)
    };
    static bool yolla(int fd, const void* p, size_t n) { return ::write(fd, p, n) == static_cast<ssize_t>(n); }
    static bool metin_yolla(int fd, const std::string& s) {
        const int n = static_cast<int>(s.size());
        return yolla(fd, &n, sizeof n) && (n == 0 || yolla(fd, s.data(), s.size()));
    }
    static int mesgul(void* p, int kez) {
        auto* c = static_cast<Cocuk*>(p);
        if (c->bildir) {
            c->bildir = false;
            const char w = 'W';
            if (!yolla(c->yaz_fd, &w, 1)) return 0;
        }
        if (kez >= BEKLEME_SINIRI_MS) return 0;
        ::usleep(1000);
        return 1;
    }

    int calis(const std::string& yol, const std::string& gunluk_kipi) {
        Cocuk c{alt_[1]};
        sqlite3* db = nullptr;
        std::string kip;
        if (sqlite3_open_v2(yol.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_handler(db, &BaskaYazar::mesgul, &c);
            const std::string sql = "PRAGMA journal_mode=" + gunluk_kipi;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                kip = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        if (!metin_yolla(c.yaz_fd, kip)) return 3;
        for (;;) {
            char t[1 + sizeof(int)];
            size_t alinan = 0;
            while (alinan < sizeof t) {
                const ssize_t r = ::read(ana_[0], t + alinan, sizeof t - alinan);
                if (r <= 0) break;
                alinan += static_cast<size_t>(r);
            }
            if (alinan < sizeof t || t[0] == 'X') break;
            int no = 0;
            std::memcpy(&no, t + 1, sizeof no);
            c.bildir = t[0] == 'B';
            const std::string sql = "INSERT INTO ogrenciler (okul_no, adi_soyadi, cinsiyet, sinif_id) VALUES ('" +
                                    std::to_string(no) + "', 'BAŞKA PROGRAMIN ÖĞRENCİSİ', 'Erkek', 1)";
            const bool tamam = db && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            c.bildir = false;
            const char isaret = tamam ? 'O' : 'H';
            if (!yolla(c.yaz_fd, &isaret, 1)) return 4;
            if (!tamam && !metin_yolla(c.yaz_fd, db ? sqlite3_errmsg(db) : "bağlanamadı")) return 5;
        }
        sqlite3_close_v2(db);
        return 0;
    }

    int ana_[2]{-1, -1};
    int alt_[2]{-1, -1};
    pid_t pid_ = -1;
    std::string kip_;
    Sonuc bekleyen_;
    bool bekleyen_hazir_ = false;
};

// Bir okulun (SQLite dosyasının) öğrencilerinin okul numaraları.
inline std::set<int> okul_numaralari(sqlite3* db) {
    std::set<int> s;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT okul_no FROM ogrenciler", -1, &st, nullptr) != SQLITE_OK) return s;
    while (sqlite3_step(st) == SQLITE_ROW) s.insert(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    return s;
}

}  // namespace test
