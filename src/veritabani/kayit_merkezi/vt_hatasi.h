// SQLite işleminin hatası: ham katman (veritabani.h) fırlatır, arızanın
// sınıflaması (ariza.h) türüne ayırır. Ekranlar da görebilsin diye ham
// katmandan ayrı bir başlıktadır.
#pragma once

#include <stdexcept>
#include <string>

namespace vt {

class VeritabaniHatasi : public std::runtime_error {
public:
    VeritabaniHatasi(const std::string& mesaj, int kod, int sistem_hata_no = 0)
        : std::runtime_error(mesaj), kod_(kod), sistem_hata_no_(sistem_hata_no) {}
    int kod() const { return kod_; }
    // Hatanın altındaki işletim sistemi hata numarası (errno); yoksa 0.
    int sistem_hata_no() const { return sistem_hata_no_; }
    bool mesgul_mu() const;   // SQLITE_BUSY / SQLITE_LOCKED

private:
    int kod_;
    int sistem_hata_no_;
};

}  // namespace vt
