// Testler için yerel HTTPS sunucusu: python3 http.server + ssl, sertifikası
// test sırasında openssl ile üretilir. Yalnız 127.0.0.1'i dinler.
//
// Her yol (sorgusuz) için cevap, cevap_ayarla() ile verilir: durum kodu,
// gövde ve cevaptan önceki bekleme. Gelen istekler (yol, sorgu, User-Agent)
// istekler() ile okunur.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test {

struct GelenIstek {
    std::string yol;
    std::string sorgu;        // ham (yüzde kodlu) sorgu metni
    std::string kullanici;    // User-Agent
};

class YerelHttpsSunucusu {
public:
    // Sertifikayı üretir ve sunucuyu başlatır; başaramazsa hazir() false.
    YerelHttpsSunucusu();
    ~YerelHttpsSunucusu();

    bool hazir() const { return port_ > 0; }
    int port() const { return port_; }
    QString sertifika() const;                    // PEM (güven listesi olarak verilir)
    std::string adres(const std::string& yol) const;   // https://127.0.0.1:<port><yol>

    void cevap_ayarla(const std::string& yol, int durum, const std::string& govde, double gecikme_sn = 0);
    std::vector<GelenIstek> istekler() const;
    std::string hata() const { return hata_; }

private:
    std::filesystem::path klasor_;
    std::unique_ptr<QProcess> surec_;
    int port_ = 0;
    std::string hata_;
};

}  // namespace test
