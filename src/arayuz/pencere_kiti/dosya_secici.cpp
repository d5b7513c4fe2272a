/*
 * Opens "file open" dialogs whose starting folder is remembered per key for the session, and shows
 * the columns of Qt's own dialog in Turkish. acilacak_dosyayi_sec gets the folder from
 * dosya_secici_klasoru, then either calls the test hook or builds the dialog with
 * dosya_secici_penceresi and runs it modally. A non-empty choice writes its folder into the shared
 * in-memory map, which later calls read first. The proxy model rewrites the size, type and date
 * cells, and the window is widened so those columns fit their longest sample texts.
 */
#include "arayuz/pencere_kiti/dosya_secici.h"

#include "arayuz/pencere_kiti/kanca_deposu.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace kit {

namespace {

// Anahtar -> bu oturumda en son seçilen dosyanın klasörü.
QHash<QString, QString>& bellek() {
    // Function-local static: created on first use and kept only in memory until exit;
    // test::dosya_secici_bellegini_sil empties it.
    static QHash<QString, QString> b;
    return b;
}

// An empty path is rejected before QFileInfo is asked, so an unset memory entry or an empty start
// folder never counts as a folder.
bool klasor_var(const QString& yol) { return !yol.isEmpty() && QFileInfo(yol).isDir(); }

QLocale turkce() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

constexpr int EN_AZ_AD_SUTUNU = 260;

// Dosya modelinin boyut, tür ve tarih sütunlarını Türkçe yazan katman; Qt
// bunları sistemin yerel ayarıyla (çoğu zaman İngilizce) ve MIME adlarıyla yazar.
class TurkceDosyaModeli : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of columns 1–3 is replaced; column 0, every other role, and a source
    // that is not a QFileSystemModel fall through to the base proxy. Folders get an empty size
    // cell.
    QVariant data(const QModelIndex& i, int rol) const override {
        const auto* kaynak = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (rol != Qt::DisplayRole || !kaynak || i.column() < 1 || i.column() > 3)
            return QIdentityProxyModel::data(i, rol);
        const QFileInfo f = kaynak->fileInfo(mapToSource(i));
        switch (i.column()) {
            case 1:
                return f.isDir() ? QString() : dosya_boyutu_metni(f.size());
            case 2:
                return dosya_turu_metni(f);
            default:
                return dosya_tarihi_metni(f.lastModified());
        }
    }
};

// Sütun genişlikleri: örnek en uzun yazılar sığsın (dolgu ve sıralama oku payı).
int sutun_genisligi(const QFontMetrics& fm, const QStringList& ornekler) {
    int g = 0;
    for (const QString& o : ornekler) g = std::max(g, fm.horizontalAdvance(o));
    // 28 px is the padding and sort-arrow allowance added to the widest sample text.
    return g + 28;
}

}  // namespace

QString belgeler_klasoru() {
    const QString belgeler = QDir::home().filePath(QStringLiteral("Documents"));
    return klasor_var(belgeler) ? belgeler : QDir::homePath();
}

QString dosya_secici_klasoru(const DosyaSecimi& secim) {
    const QString son = bellek().value(secim.anahtar);
    if (klasor_var(son)) return son;
    // Returned as an absolute path, so a relative start folder is resolved here rather than by the
    // dialog.
    if (klasor_var(secim.baslangic)) return QDir(secim.baslangic).absolutePath();
    return belgeler_klasoru();
}

QString dosya_boyutu_metni(qint64 bayt) {
    return turkce().formattedDataSize(bayt, 1, QLocale::DataSizeTraditionalFormat);
}

QString dosya_turu_metni(const QFileInfo& f) {
    if (f.isDir()) return QStringLiteral("Klasör");
    const QString uzanti = f.suffix();
    if (uzanti.isEmpty()) return QStringLiteral("Dosya");
    return turkce().toUpper(uzanti) + QStringLiteral(" Dosyası");
}

QString dosya_tarihi_metni(const QDateTime& t) {
    return t.isValid() ? turkce().toString(t, QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QFileDialog* dosya_secici_penceresi(QWidget* ust, const DosyaSecimi& secim, const QString& klasor) {
    auto* d = new QFileDialog(ust, secim.baslik, klasor, secim.filtre);
    // The caller owns the dialog (acilacak_dosyayi_sec holds it in a unique_ptr), so closing it
    // must not also delete it.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setViewMode(QFileDialog::Detail);
    // The proxy is parented to the dialog and is deleted together with it.
    d->setProxyModel(new TurkceDosyaModeli(d));
    // Qt'nin kendi penceresi: sütunlar yazılarına göre, pencere onları
    // (yan paneli ve en az 260 px'lik ad sütunuyla) sığdıracak genişlikte.
    if (auto* agac = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics fm(agac->font());
        QHeaderView* baslik = agac->header();
        const auto baslik_metni = [baslik](int sutun) {
            return baslik->model() ? baslik->model()->headerData(sutun, Qt::Horizontal).toString() : QString();
        };
        // Samples per column: 1023 bytes and just under 1 GiB for size; the start folder's type
        // and "XLSX Dosyası" for type; a date with two-digit fields for date. Each column also
        // includes its header title, so the header is never clipped.
        const int genislikler[] = {
            sutun_genisligi(fm, {dosya_boyutu_metni(1023), dosya_boyutu_metni(1073741823LL), baslik_metni(1)}),
            sutun_genisligi(fm, {dosya_turu_metni(QFileInfo(klasor)), QStringLiteral("XLSX Dosyası"), baslik_metni(2)}),
            sutun_genisligi(fm, {dosya_tarihi_metni(QDateTime(QDate(2088, 12, 28), QTime(23, 58))), baslik_metni(3)}),
        };
        int toplam = 0;
        for (int i = 0; i < 3; ++i) {
            baslik->resizeSection(i + 1, genislikler[i]);
            toplam += genislikler[i];
        }
        // The name column stretches to take the spare width, while the other three keep their
        // measured widths.
        baslik->setStretchLastSection(false);
        baslik->setSectionResizeMode(0, QHeaderView::Stretch);
        int yan = 120;
        if (auto* yan_panel = d->findChild<QWidget*>(QStringLiteral("sidebar")))
            yan = std::max(yan, yan_panel->sizeHint().width());
        // Example: columns of 90+110+130 = 330 px and a 150 px sidebar give 260+330+150+80 = 820
        // px. The dialog is never made narrower than its size hint or shorter than 480 px.
        const int istenen = EN_AZ_AD_SUTUNU + toplam + yan + 80;   // + kenarlar, kaydırma çubuğu
        d->resize(std::max(d->sizeHint().width(), istenen), std::max(d->sizeHint().height(), 480));
    }
    return d;
}

QString acilacak_dosyayi_sec(QWidget* ust, const DosyaSecimi& secim) {
    const QString klasor = dosya_secici_klasoru(secim);
    QString yol;
    // A registered test hook replaces the dialog entirely and receives the computed folder; the
    // path it returns is remembered like a real choice.
    if (test::ic::dosya_secici()) {
        yol = test::ic::dosya_secici()(ust, secim, klasor);
    } else {
        std::unique_ptr<QFileDialog> d(dosya_secici_penceresi(ust, secim, klasor));
        // On cancel or an empty selection, yol stays empty, so nothing is remembered.
        if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty()) yol = d->selectedFiles().constFirst();
    }
    // Stores the folder containing the file, not the file itself, under the request's key.
    if (!yol.isEmpty()) bellek().insert(secim.anahtar, QFileInfo(yol).absolutePath());
    return yol;
}

namespace test {
void dosya_secici_bellegini_sil() { bellek().clear(); }
}  // namespace test

}  // namespace kit
