// Bağlantıyı kabul eden ama hiç cevap vermeyen yerel sunucu (127.0.0.1):
// yanıtsız kalan bir uç noktayı (güncelleme sunucusu gibi) taklit eder. TLS
// istemcisinin el sıkışması bile cevapsız kalır. Nesne yok olunca bağlantılar
// ve dinleyen soket kapanır.
#pragma once

#include <string>
#include <vector>

namespace test {

class CevapsizSunucu {
public:
    CevapsizSunucu();
    ~CevapsizSunucu();
    CevapsizSunucu(const CevapsizSunucu&) = delete;
    CevapsizSunucu& operator=(const CevapsizSunucu&) = delete;

    bool hazir() const { return port_ > 0; }
    int port() const { return port_; }
    // https://127.0.0.1:<port><yol>
    std::string adres(const std::string& yol) const;

    // Bir bağlantı gelene kadar (en çok `en_fazla_ms`) bekler; geldiyse kabul
    // eder (açık tutar, cevap vermez) ve true döner.
    bool baglanti_bekle(int en_fazla_ms);
    // Şu an kabul edilmeyi bekleyen bir bağlantı var mı (beklemez).
    bool bekleyen_baglanti_var() const;
    // Kabul edilen bağlantıları kapatır (istemci hemen bağlantı hatası alır).
    void baglantilari_kapat();

private:
    int dinleyen_ = -1;
    int port_ = 0;
    std::vector<int> baglantilar_;
};

}  // namespace test
