// Reading a release file in blocks and installing it: the digest decides,
// and a file that fails leaves the old one in place.

#include "core/UArquivoRelease.h"
#include "platform/data/Format.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"
#include "platform/remote/ReleaseFiles.h"
#include "platform/remote/ReleaseSignature.h"
#include "support/PrintTexts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

using namespace vemo;

namespace {

// Tests the three stages of bringing in a release: reading a download in blocks, checking and
// installing one file or a prepared set, and checking the signed list of a whole release. Each
// test makes its own keys and folders, builds rows as the feed would carry them, signs them, and
// then spoils one aspect. A refusal is matched by its message, and in the file tests also by the
// old file's content and the folder's listing, which would show leftovers. Since signatures cover
// the fields of a row, a test that changes one has to sign again unless the mismatch is its point.
QByteArray padrao(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // Each byte depends on its position: byte 0 is 0, byte 1 is 7 and byte 32768 is 90. The second
    // block thus starts unlike the first, and a block lost or read twice spoils the comparison.
    for (qint64 i = 0; i < size; ++i)
        bytes.append(char((i * 7 + i / 256) % 251));
    return bytes;
}

// A stream that hands out at most `chunk` bytes per read, as a transfer that
// stalls does.
class StreamEmPedacos : public QIODevice {
public:
    StreamEmPedacos(QByteArray bytes, qint64 chunk) : m_bytes(std::move(bytes)), m_chunk(chunk)
    {
        // Unbuffered, so that reads go to readData without a QIODevice buffer between them and
        // m_chunk decides how much one read gives.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Like a network transfer, the stream cannot be sought, so a reader cannot go back over what
    // it has consumed.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // The smallest of what was asked for, the chunk limit and what is left. At the end the
        // last one is 0, so the read returns 0 bytes and m_pos never passes the size.
        const qint64 n = qMin(qMin(max, m_chunk), qint64(m_bytes.size()) - m_pos);
        memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_chunk;
    qint64 m_pos = 0;
};

// Sets the bytes really sent against the size announced, along with how much a single read may
// return.
struct BlocosCase {
    const char* name;
    qint64 enviados; // bytes in the stream
    qint64 anunciados; // the size the gateway gave
    qint64 pedaco;   // largest read the stream gives
    bool ok;
};

class Blocos : public ::testing::TestWithParam<BlocosCase> { };

TEST_P(Blocos, ReadsWhileFullBlocksCome)
{
    const BlocosCase& c = GetParam();
    const QByteArray bytes = padrao(c.enviados);
    StreamEmPedacos stream(bytes, c.pedaco);
    if (c.ok) {
        EXPECT_EQ(fLeBlocos(stream, c.anunciados), bytes);
    } else {
        // The read must throw; returning short or surplus data without an error is caught by
        // ADD_FAILURE.
        try {
            fLeBlocos(stream, c.anunciados);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error downloading file."));
        }
    }
}

// A block is 32768 bytes. 70000 is two full blocks and one of 4464, and that short one properly
// ends the transfer. In the last case the first read brings just 4096 bytes, which counts as the
// final block, so the total falls short of 65536 although the stream has more. The limit of 1 <<
// 20 is above every size here and so does not cut any read.
INSTANTIATE_TEST_SUITE_P(
    Stream, Blocos,
    ::testing::Values(BlocosCase{"exact_multiple_of_32768", 3 * 32768, 3 * 32768, 1 << 20, true},
                      BlocosCase{"last_block_short", 70000, 70000, 1 << 20, true},
                      BlocosCase{"empty_file", 0, 0, 1 << 20, true},
                      BlocosCase{"short_stream", 50000, 70000, 1 << 20, false},
                      BlocosCase{"more_than_announced", 40000, 32768, 1 << 20, false},
                      BlocosCase{"a_read_shorter_than_a_block_ends_the_transfer", 65536, 65536, 4096, false}),
    [](const auto& info) { return std::string(info.param.name); });

QByteArray zlib(const QByteArray& bytes)
{
    return qCompress(bytes, 9).mid(4); // without qCompress's size prefix
}

// Gives the digest in lower-case hex; the test that replaces a program passes it in upper case to
// show that the comparison ignores case.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A file that cannot be opened reads as empty, so a missing file fails the comparisons, all of
// which expect some content.
QByteArray ler(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Installs into dir and keeps the keys in chaves, a separate folder, so that a listing of the
// installation shows nothing but installed files and leftovers.
class Instalacao : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir chaves;
    const QDateTime data = makeDateTime(QDate(2026, 3, 10), QTime(14, 30, 0));
    const QByteArray novo = padrao(100000);
    // Members are initialised in the order of their declaration: chaves must come before this one,
    // which writes into it, and the public key after, as it is derived from this one.
    const QByteArray secreta = release::CriaChaveSecreta(chaves.filePath(QStringLiteral("publicador.key")));
    const QByteArray publica = release::ChavePublicaDe(secreta);

    QString caminho(const QString& relativo) const { return dir.path() + u'/' + relativo; }

    // Puts the old file in place, making its folder when needed. It overwrites, so a loop can call
    // it to reset the target for the next case.
    void existente(const QString& relativo, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(caminho(relativo)).absolutePath());
        QFile f(caminho(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The installation's contract.
    const QString contrato = QStringLiteral("11222333000181");

    // A feed row of the file, signed by the publisher (a client's package:
    // for the installation's contract).
    ArquivoRelease linha(const QString& relativo, const QString& hash, int tipo = 0) const
    {
        ArquivoRelease a;
        // With tipo left at 0 the path decides: Packages/rpt_aso.so is a package and VemoQ5 a
        // program. Anything else, such as a file under lib/ or a client's package, needs its type
        // passed in.
        a.Tipo = tipo != 0 ? tipo
                           : (relativo.startsWith(QStringLiteral("Packages/")) ? release::tpPacote : release::tpPrograma);
        a.ArquivoRemoto = release::NomeBase(QFileInfo(relativo).fileName()) + release::ExtensaoCompactada();
        a.CaminhoLocal = relativo;
        a.DataHora = data;
        a.Hash_SHA256 = hash;
        // The size is that of the inflated content, 100000 bytes for novo, and not that of the
        // compressed download.
        a.Tamanho = novo.size();
        // Signing comes last, once every field that goes into the declaration has its value.
        assina(a);
        return a;
    }

    // Signs type, remote name, date, size, digest and contract. A test that changes one of these
    // and still wants a valid row must call this again.
    void assina(ArquivoRelease& a) const
    {
        a.Assinatura = release::Assina(
            secreta, release::DeclaracaoArquivo(a.Tipo, a.ArquivoRemoto, a.DataHora, a.Tamanho, a.Hash_SHA256, contrato));
    }

    // The message the install raises ("" when it installs).
    QString instala(const QByteArray& compactado, const ArquivoRelease& a)
    {
        // Turns a refusal into its message so that a test can compare the text; an empty string
        // means the file was installed. Only the program's own Exception is caught.
        try {
            pInstalaArquivoRelease(compactado, a, caminho(a.CaminhoLocal), publica, contrato);
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
    QString instala(const QString& relativo, const QByteArray& compactado, const QString& hash)
    {
        return instala(compactado, linha(relativo, hash));
    }

    // Hidden files are included, so that a temporary file with a leading dot left by an install
    // would appear in the list.
    QStringList arquivosEm(const QString& pasta) const { return QDir(caminho(pasta)).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(Instalacao, InflatesIntoANewFolderWithTheReleaseDate)
{
    // Packages does not exist yet, so the install must create it. The listing at the end shows
    // that the work left only the file itself.
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), zlib(novo), sha256(novo)), QString());
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), novo);
    EXPECT_EQ(toWallClock(QFileInfo(caminho(QStringLiteral("Packages/rpt_aso.so"))).lastModified()), data);
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

TEST_F(Instalacao, ReplacesAProgramAndKeepsItExecutable)
{
    existente(QStringLiteral("VemoQ5"), "antigo");
    EXPECT_EQ(instala(QStringLiteral("VemoQ5"), zlib(novo), sha256(novo).toUpper()), QString());
    EXPECT_EQ(ler(caminho(QStringLiteral("VemoQ5"))), novo);
    // existente does not set the execute permission, so finding it here means the install gave it
    // to the new file.
    EXPECT_TRUE(QFileInfo(caminho(QStringLiteral("VemoQ5"))).isExecutable());
}

TEST_F(Instalacao, DigestMismatchKeepsTheOldFile)
{
    existente(QStringLiteral("VemoQ5"), "antigo");
    // linha signs whatever digest it is given, so the signature of this row is valid and the
    // refusal comes from comparing the content with the digest.
    const QString erro = instala(QStringLiteral("VemoQ5"), zlib(novo), sha256("outro conteúdo"));
    EXPECT_EQ(erro, QStringLiteral("O arquivo VemoQ5 foi recusado: o seu resumo SHA-256 não confere com o da "
                                   "atualização. O arquivo anterior foi mantido."));
    EXPECT_EQ(ler(caminho(QStringLiteral("VemoQ5"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QString()), QStringList{QStringLiteral("VemoQ5")});
}

TEST_F(Instalacao, BrokenStreamOrMissingDigestKeepsTheOldFile)
{
    existente(QStringLiteral("Packages/rpt_aso.so"), "antigo");
    const QByteArray compactado = zlib(novo);
    // Cut in half, the stream starts correctly but never reaches its end; that must count as an
    // error and not as a shorter file.
    EXPECT_TRUE(instala(QStringLiteral("Packages/rpt_aso.so"), compactado.left(compactado.size() / 2), sha256(novo))
                    .startsWith(QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so")));
    EXPECT_TRUE(instala(QStringLiteral("Packages/rpt_aso.so"), QByteArray("não é zlib"), sha256(novo))
                    .startsWith(QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so")));
    // Here the stream itself is complete and would inflate to the right content. The bytes after
    // its end are enough to refuse it.
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), compactado + "sobra", sha256(novo)),
              QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so: dados após o fim do arquivo."));
    // An absent digest is refused instead of being taken as nothing to check, although this row
    // too is signed.
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), compactado, QString()),
              QStringLiteral("O arquivo rpt_aso.so foi recusado: a atualização não informou o seu resumo SHA-256."));
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

// A row whose signature does not vouch for it: nothing is written, whatever
// the content.
struct AssinaturaCase {
    // altera spoils a row that was valid until then; it also receives a second secret key, for the
    // case signed by somebody else.
    const char* name;
    std::function<void(ArquivoRelease&, const QByteArray& outraChave)> altera;
    const char* erro;
};

class Assinaturas : public Instalacao, public ::testing::WithParamInterface<AssinaturaCase> { };

// These texts carry accents and are kept as UTF-8 bytes, hence the fromUtf8 where they are
// compared.
const char* const kSemAssinatura = "O arquivo rpt_aso.so foi recusado: a atualização não traz a sua assinatura. O arquivo "
                                   "anterior foi mantido.";
const char* const kNaoConfere = "O arquivo rpt_aso.so foi recusado: a sua assinatura não confere com a chave pública das "
                                "atualizações. O arquivo anterior foi mantido.";

TEST_P(Assinaturas, RefuseTheFileAndKeepTheOldOne)
{
    existente(QStringLiteral("Packages/rpt_aso.so"), "antigo");
    // The file that arrives is the one the (altered) row describes.
    const QByteArray trocado = "trocado";
    ArquivoRelease a = linha(QStringLiteral("Packages/rpt_aso.so"), sha256(novo));
    // Goes under a different name because CriaChaveSecreta refuses to write over an existing key
    // file.
    const QByteArray outra = release::CriaChaveSecreta(chaves.filePath(QStringLiteral("outro.key")));
    GetParam().altera(a, outra);
    // Picks the content whose digest the altered row states. With that the digest is right in each
    // case, and only the signature can cause the refusal.
    const QByteArray conteudo = a.Hash_SHA256 == sha256(trocado) ? trocado : novo;
    EXPECT_EQ(instala(zlib(conteudo), a), QString::fromUtf8(GetParam().erro));
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

// Every entry starts from a row that would install. The date, time and size cases keep the
// original digest and file, which shows that the signature binds those fields as well and not just
// the content.
INSTANTIATE_TEST_SUITE_P(
    Linha, Assinaturas,
    ::testing::Values(
        AssinaturaCase{"unsigned", [](ArquivoRelease& a, const QByteArray&) { a.Assinatura.clear(); }, kSemAssinatura},
        AssinaturaCase{"digest_and_file_replaced",
                       [](ArquivoRelease& a, const QByteArray&) { a.Hash_SHA256 = sha256("trocado"); }, kNaoConfere},
        AssinaturaCase{"signed_with_another_key",
                       [](ArquivoRelease& a, const QByteArray& outra) {
                           // The row is consistent in itself: new digest, matching file, and a
                           // well-formed signature over the changed fields. Only the key differs
                           // from the publisher's.
                           a.Hash_SHA256 = sha256("trocado");
                           a.Assinatura = release::Assina(outra, release::DeclaracaoArquivo(a.Tipo, a.ArquivoRemoto,
                                                                                            a.DataHora, a.Tamanho,
                                                                                            a.Hash_SHA256));
                       },
                       kNaoConfere},
        AssinaturaCase{"another_files_signature",
                       [](ArquivoRelease& a, const QByteArray&) { a.ArquivoRemoto = QStringLiteral("rpt_pcmso.orvik"); },
                       kNaoConfere},
        AssinaturaCase{"date_moved", [](ArquivoRelease& a, const QByteArray&) { a.DataHora = a.DataHora.addYears(5); },
                       kNaoConfere},
        // The same day, another time: the copy would count as current (or
        // out of date) against a date the publisher never gave.
        AssinaturaCase{"time_of_day_moved_by_a_second",
                       [](ArquivoRelease& a, const QByteArray&) { a.DataHora = a.DataHora.addSecs(1); }, kNaoConfere},
        AssinaturaCase{"time_of_day_moved_by_hours",
                       [](ArquivoRelease& a, const QByteArray&) { a.DataHora = a.DataHora.addSecs(-9 * 3600); },
                       kNaoConfere},
        AssinaturaCase{"size_changed", [](ArquivoRelease& a, const QByteArray&) { a.Tamanho += 1; }, kNaoConfere},
        AssinaturaCase{"not_a_signature",
                       [](ArquivoRelease& a, const QByteArray&) { a.Assinatura = QStringLiteral("bm90IGEgc2lnbmF0dXJl"); },
                       kNaoConfere}),
    [](const auto& info) { return std::string(info.param.name); });

// A client's package is signed for the contract it was published for: an
// installation of another contract refuses it, whatever the gateway says;
// the punctuation of the CNPJ's mask does not count.
TEST_F(Instalacao, AClientsPackageInstallsOnlyForItsOwnContract)
{
    // The two forms of 11222333000181, plain and with its mask, must verify alike, so the contract
    // is compared without punctuation. 44555666000177 is another contract and has to fail.
    const struct {
        const char* publicado;
        bool instala;
    } casos[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"44555666000177", false},
        {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.publicado);
        // Set anew in each round, because an accepted case leaves the new content at the target.
        existente(QStringLiteral("Packages/rpt_cliente.so"), "antigo");
        ArquivoRelease a = linha(QStringLiteral("Packages/rpt_cliente.so"), sha256(novo), release::tpPacoteCliente);
        // Replaces the signature linha made for the installation's contract with one for the
        // contract of this case. instala still checks against the installation's, so the two must
        // agree for the file to go in.
        a.Assinatura = release::Assina(secreta, release::DeclaracaoArquivo(a.Tipo, a.ArquivoRemoto, a.DataHora, a.Tamanho,
                                                                           a.Hash_SHA256, QString::fromLatin1(c.publicado)));
        const QString erro = instala(zlib(novo), a);
        if (c.instala) {
            EXPECT_EQ(erro, QString());
            EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_cliente.so"))), novo);
        } else {
            EXPECT_EQ(erro, QStringLiteral("O arquivo rpt_cliente.so foi recusado: a sua assinatura não confere com a chave "
                                           "pública das atualizações. O arquivo anterior foi mantido."));
            EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_cliente.so"))), QByteArray("antigo"));
        }
    }
}

// A stream that inflates far past the signed size: inflation stops at that
// size and nothing goes in place.
TEST_F(Instalacao, InflationStopsAtTheSignedSize)
{
    existente(QStringLiteral("Packages/rpt_aso.so"), "antigo");
    // 16 << 20 is 16777216 zero bytes, which compress to a small fraction of that. The digest in
    // the row is the right one for them, so the digest alone would not stop the file.
    const QByteArray bomba(16 << 20, '\0');
    ArquivoRelease a = linha(QStringLiteral("Packages/rpt_aso.so"), sha256(bomba));
    a.Tamanho = 1000;
    // linha had signed the size 100000. Signing again with 1000 keeps the signature valid, so the
    // refusal must come from the limit during inflation.
    assina(a);
    EXPECT_EQ(instala(zlib(bomba), a), QStringLiteral("O arquivo rpt_aso.so foi recusado: descompactado, ele passa dos "
                                                      "1000 bytes que a atualização informou. O arquivo anterior foi "
                                                      "mantido."));
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

// A link at the target is replaced by the file; what it pointed at is
// untouched.
TEST_F(Instalacao, ALinkAtTheTargetIsReplacedNotFollowed)
{
    // A folder outside the installation holds the file the link points to, so a write that
    // followed the link would be visible there.
    QTemporaryDir fora;
    const QString alheio = fora.filePath(QStringLiteral("libalheia.so"));
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de outro programa");
    }
    // Taken after the block above has closed the file, so that the closing write cannot move the
    // date being compared.
    const QDateTime dataAlheio = QFileInfo(alheio).lastModified();
    QDir().mkpath(caminho(QStringLiteral("lib")));
    ASSERT_TRUE(QFile::link(alheio, caminho(QStringLiteral("lib/libvemo_core.so"))));

    // The library type is passed explicitly, since linha would class a path under lib/ as a
    // program.
    EXPECT_EQ(instala(zlib(novo), linha(QStringLiteral("lib/libvemo_core.so"), sha256(novo), release::tpBiblioteca)),
              QString());
    const QFileInfo alvo(caminho(QStringLiteral("lib/libvemo_core.so")));
    EXPECT_FALSE(alvo.isSymLink());
    EXPECT_EQ(ler(alvo.filePath()), novo);
    EXPECT_EQ(toWallClock(alvo.lastModified()), data);
    EXPECT_EQ(ler(alheio), QByteArray("de outro programa"));
    // Content and date are checked separately: setting the release date through the link would
    // change the foreign file's date and leave its bytes as they were.
    EXPECT_EQ(QFileInfo(alheio).lastModified(), dataAlheio);
    EXPECT_EQ(arquivosEm(QStringLiteral("lib")), QStringList{QStringLiteral("libvemo_core.so")});
}

// A file whose date cannot be set is not put in place, and the user reads
// why in Portuguese.
TEST_F(Instalacao, ADateThatCannotBeSetKeepsTheOldFile)
{
    existente(QStringLiteral("Packages/rpt_aso.so"), "antigo");
    ArquivoRelease a = linha(QStringLiteral("Packages/rpt_aso.so"), sha256(novo));
    // A default QDateTime is invalid and cannot be applied to a file. The row is signed again with
    // it, so that the install gets past the signature and fails at the date.
    a.DataHora = QDateTime();
    assina(a);
    const QString erro = instala(zlib(novo), a);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O arquivo rpt_aso.so não pôde ser atualizado: a data da atualização")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("O arquivo anterior foi mantido"))) << erro.toStdString();
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

// Files prepared together go in place together: when one cannot replace its
// target (a folder stands there), those already in place get their old
// files back.
TEST_F(Instalacao, PreparedFilesGoInPlaceTogetherOrNotAtAll)
{
    existente(QStringLiteral("VemoQ5"), "programa antigo");
    existente(QStringLiteral("lib/libvemo_ui.so"), "biblioteca antiga");
    // The subfolder keeps the obstacle from being empty, so it cannot simply be removed or renamed
    // over as an empty folder could.
    QDir().mkpath(caminho(QStringLiteral("lib/libvemo_core.so/ocupado")));
    // The blocked target is the last of the three, so that when files are placed in list order,
    // the other two are already in place and have to be put back.
    const QList<ArquivoRelease> linhas{linha(QStringLiteral("VemoQ5"), sha256(novo)),
                                       linha(QStringLiteral("lib/libvemo_ui.so"), sha256(novo), release::tpBiblioteca),
                                       linha(QStringLiteral("lib/libvemo_core.so"), sha256(novo), release::tpBiblioteca)};
    QList<ArquivoPreparado> preparados;
    // Preparing checks and inflates each file without touching its target, so the blocked library
    // causes no error here but only when the files are placed.
    for (const ArquivoRelease& a : linhas)
        preparados << fPreparaArquivoRelease(zlib(novo), a, caminho(a.CaminhoLocal), publica, contrato);
    EXPECT_THROW(pColocaArquivos(preparados), Exception);
    // Discards what is still prepared after the failure. The listings below would show any
    // temporary file that stayed.
    pDescartaArquivos(preparados);
    EXPECT_EQ(ler(caminho(QStringLiteral("VemoQ5"))), QByteArray("programa antigo"));
    EXPECT_EQ(ler(caminho(QStringLiteral("lib/libvemo_ui.so"))), QByteArray("biblioteca antiga"));
    // Only files are listed, so the obstructing folder is absent from these results.
    EXPECT_EQ(arquivosEm(QString()), QStringList{QStringLiteral("VemoQ5")});
    EXPECT_EQ(arquivosEm(QStringLiteral("lib")), QStringList{QStringLiteral("libvemo_ui.so")});

    // Without the folder in the way all three go in place.
    QDir(caminho(QStringLiteral("lib/libvemo_core.so"))).removeRecursively();
    // The first set was discarded, so all the files have to be prepared again before they can be
    // placed.
    preparados.clear();
    for (const ArquivoRelease& a : linhas)
        preparados << fPreparaArquivoRelease(zlib(novo), a, caminho(a.CaminhoLocal), publica, contrato);
    pColocaArquivos(preparados);
    for (const ArquivoRelease& a : linhas)
        EXPECT_EQ(ler(caminho(a.CaminhoLocal)), novo) << a.CaminhoLocal.toStdString();
    // entryList sorts by name, so the expected list has core before ui.
    EXPECT_EQ(arquivosEm(QStringLiteral("lib")),
              (QStringList{QStringLiteral("libvemo_core.so"), QStringLiteral("libvemo_ui.so")}));
}

// --- A release's list of files ------------------------------------------------------------

// A feed as the gateway serves it for the local installation kind: a server,
// the release's updater, program, library and package, signed as a list, and
// a client's own package, which the list does not hold.
class ListaRelease : public ::testing::Test {
public:
    QTemporaryDir chaves;
    const QByteArray secreta = release::CriaChaveSecreta(chaves.filePath(QStringLiteral("publicador.key")));
    const QByteArray publica = release::ChavePublicaDe(secreta);
    // Public, like the helpers, because the case table's lambdas change the feed from outside the
    // class.
    QList<LinhaRelease> feed;

    // Makes a row in the text form the feed uses: the name in Campo1 and the date as
    // day/month/year in Campo2. No content is involved in these tests, so the digest is simply
    // that of the name, which makes it differ from file to file.
    static LinhaRelease linhaArquivo(int tipo, const char* campo1, const char* data, qint64 tamanho)
    {
        LinhaRelease r;
        r.Tipo_Registro = tipo;
        r.Campo1 = QLatin1String(campo1);
        r.Campo2 = QLatin1String(data);
        r.Tamanho = tamanho;
        r.Hash_SHA256 = sha256(QByteArray(campo1));
        r.ID_Cliente = QStringLiteral("9");
        return r;
    }

    void SetUp() override
    {
        LinhaRelease servidor;
        servidor.Tipo_Registro = release::tpServidor;
        servidor.Campo1 = QStringLiteral("10.0.0.5");
        servidor.Campo2 = QStringLiteral("2113");
        feed = {servidor,
                linhaArquivo(release::tpAtualizador, "UpdateQ5.orvik", "10/03/2026 14:30:00", 1000),
                linhaArquivo(release::tpPrograma, "VemoQ5.orvik", "10/03/2026 14:30:01", 2000),
                linhaArquivo(release::tpBiblioteca, "libvemo_core.orvik", "10/03/2026 14:30:02", 3000),
                linhaArquivo(release::tpPacote, "rpt_aso.orvik", "10/03/2026 14:30:03", 4000),
                linhaArquivo(release::tpPacoteCliente, "rpt_cli.orvik", "10/03/2026 14:30:04", 5000)};
        // Collects the rows the publisher signs. The range from tpAtualizador to tpPacote takes in
        // updater, program, library and package, and leaves out the server and the client's own
        // package. The dates are dereferenced without a check, so those in the feed above have to
        // be readable.
        QList<release::ArquivoDaLista> lista;
        for (const LinhaRelease& r : feed) {
            if (r.Tipo_Registro >= release::tpAtualizador && r.Tipo_Registro <= release::tpPacote)
                lista << release::ArquivoDaLista{r.Tipo_Registro, 0, r.Campo1, *strToDateTime(r.Campo2), r.Tamanho,
                                                 r.Hash_SHA256};
        }
        // The signature binds the name R2, the number 20 and the local installation kind to the
        // list, so changing any one of them later invalidates it.
        const QString assinatura =
            release::Assina(secreta, release::DeclaracaoRelease(QStringLiteral("R2"), 20, release::tiLocal, lista));
        // Every row carries the release's name, number and signature, including the two that are
        // not part of the signed list.
        for (LinhaRelease& r : feed) {
            r.Dsc_Release = QStringLiteral("R2");
            r.Nro_Release = QStringLiteral("20");
            r.Assinatura_Release = assinatura;
        }
    }

    // Returns the row itself, so that a case can alter it in place. The reference must not be kept
    // across an append or a removal on feed.
    LinhaRelease& de(const char* campo1)
    {
        for (LinhaRelease& r : feed) {
            if (r.Campo1 == QLatin1String(campo1))
                return r;
        }
        // Throws on an unknown name, so a misspelled case fails instead of leaving the feed
        // unaltered.
        throw std::runtime_error("no such row");
    }
};

// The number instalado is that of the release already on the machine; recusa is a part of the
// expected text, and nullptr means the feed must be accepted.
struct ListaCase {
    const char* name;
    std::function<void(ListaRelease&)> altera;
    int tipoInstalacao;
    qint64 instalado;
    const char* recusa; // part of the refusal; nullptr: accepted
};

class ListasRelease : public ListaRelease, public ::testing::WithParamInterface<ListaCase> { };

const char* const kNaoConfereLista = "a lista dos seus arquivos não confere com a chave pública das atualizações.";

TEST_P(ListasRelease, AreAcceptedOnlyAsPublishedAndNeverOlder)
{
    const ListaCase& c = GetParam();
    // Runs after SetUp has signed the feed, so whatever a case changes here is no longer covered
    // by the signature.
    c.altera(*this);
    const ReleaseConferida r = fConfereRelease(feed, c.tipoInstalacao, publica, c.instalado);
    // The installed number is handed back in both outcomes, so it is checked before the two paths
    // part.
    EXPECT_EQ(r.NumeroInstalado, c.instalado);
    if (!c.recusa) {
        EXPECT_TRUE(r.Aceita) << r.Recusa.toStdString();
        EXPECT_EQ(r.Numero, 20);
        return;
    }
    EXPECT_FALSE(r.Aceita);
    // The refusal is checked in three parts: the opening, the reason for this case, and the
    // closing advice that is the same for all.
    EXPECT_TRUE(r.Recusa.startsWith(QStringLiteral("A atualização "))) << r.Recusa.toStdString();
    EXPECT_TRUE(r.Recusa.contains(QString::fromUtf8(c.recusa))) << r.Recusa.toStdString();
    EXPECT_TRUE(r.Recusa.endsWith(QStringLiteral("Os arquivos instalados foram mantidos; avise o suporte do sistema.")));
}

// Equal numbers are accepted, 20 over 20, and only a lower one is refused, 20 over 21. Removing
// index 3 withholds the library row. A changed client's package still passes because the list does
// not hold it. In the installation-kind case the feed is untouched, and it is the kind asked for
// that differs from the signed one.
INSTANTIATE_TEST_SUITE_P(
    Feed, ListasRelease,
    ::testing::Values(
        ListaCase{"as_published", [](ListaRelease&) {}, release::tiLocal, 0, nullptr},
        ListaCase{"the_release_installed_again", [](ListaRelease&) {}, release::tiLocal, 20, nullptr},
        ListaCase{"a_clients_own_package_is_not_in_the_list",
                  [](ListaRelease& t) { t.de("rpt_cli.orvik").Campo2 = QStringLiteral("11/03/2026 08:00:00"); },
                  release::tiLocal, 0, nullptr},
        ListaCase{"older_than_the_release_installed", [](ListaRelease&) {}, release::tiLocal, 21,
                  "ela é anterior à atualização instalada (número 20, e a instalada é a de número 21)."},
        ListaCase{"a_row_withheld", [](ListaRelease& t) { t.feed.removeAt(3); }, release::tiLocal, 0, kNaoConfereLista},
        ListaCase{"a_row_of_another_release",
                  [](ListaRelease& t) {
                      // A new date and digest together make a plausible row of an older package;
                      // the list was signed with the other values, so it no longer matches.
                      LinhaRelease& r = t.de("rpt_aso.orvik");
                      r.Campo2 = QStringLiteral("01/02/2026 09:00:00");
                      r.Hash_SHA256 = sha256("pacote antigo");
                  },
                  release::tiLocal, 0, kNaoConfereLista},
        ListaCase{"a_row_added",
                  [](ListaRelease& t) { t.feed << ListaRelease::linhaArquivo(release::tpPacote, "rpt_extra.orvik", "10/03/2026 14:30:00", 1); },
                  release::tiLocal, 0, kNaoConfereLista},
        ListaCase{"the_program_of_another_installation_kind", [](ListaRelease&) {}, release::tiCliente, 0,
                  kNaoConfereLista},
        ListaCase{"the_number_raised",
                  [](ListaRelease& t) {
                      // 30 is above the installed 25, so the age check alone would let it pass,
                      // whereas the true 20 would be older. The signed number is what gives it
                      // away.
                      for (LinhaRelease& r : t.feed)
                          r.Nro_Release = QStringLiteral("30");
                  },
                  release::tiLocal, 25, kNaoConfereLista},
        ListaCase{"the_name_changed",
                  [](ListaRelease& t) {
                      for (LinhaRelease& r : t.feed)
                          r.Dsc_Release = QStringLiteral("R3");
                  },
                  release::tiLocal, 0, kNaoConfereLista},
        ListaCase{"a_row_set_aside", [](ListaRelease& t) { t.de("libvemo_core.orvik").Update = 1; }, release::tiLocal, 0,
                  kNaoConfereLista},
        ListaCase{"a_size_changed", [](ListaRelease& t) { t.de("VemoQ5.orvik").Tamanho = 99; }, release::tiLocal, 0,
                  kNaoConfereLista},
        ListaCase{"an_unreadable_date", [](ListaRelease& t) { t.de("VemoQ5.orvik").Campo2 = QStringLiteral("amanhã"); },
                  release::tiLocal, 0, kNaoConfereLista},
        ListaCase{"unsigned",
                  [](ListaRelease& t) {
                      for (LinhaRelease& r : t.feed)
                          r.Assinatura_Release.clear();
                  },
                  release::tiLocal, 0, "a lista dos seus arquivos não traz a assinatura do publicador."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListaRelease, AFeedWithoutAReleaseIsAcceptedAndAMissingKeyRefusesOne)
{
    // Keeps just the server's row and clears its release fields: a feed with an address to connect
    // to but no release in it.
    const QList<LinhaRelease> servidores{feed.first()};
    QList<LinhaRelease> semRelease = servidores;
    semRelease.first().Dsc_Release.clear();
    semRelease.first().Nro_Release.clear();
    semRelease.first().Assinatura_Release.clear();
    // No key is passed and 20 is installed, yet the feed must be accepted: there is nothing to
    // verify, and the resulting number 0 must not be read as a release older than 20.
    const ReleaseConferida vazia = fConfereRelease(semRelease, release::tiLocal, {}, 20, QStringLiteral("sem chave"));
    EXPECT_TRUE(vazia.Aceita);
    EXPECT_EQ(vazia.Numero, 0);

    // The same lack of a key does refuse a feed that holds a release. The last argument is the
    // reason, which is placed inside the refusal text after the release's name.
    const ReleaseConferida semChave =
        fConfereRelease(feed, release::tiLocal, {}, 0, QStringLiteral("A chave pública não foi encontrada."));
    EXPECT_FALSE(semChave.Aceita);
    EXPECT_EQ(semChave.Recusa, QStringLiteral("A atualização R2 foi recusada. A chave pública não foi encontrada. Os "
                                              "arquivos instalados foram mantidos; avise o suporte do sistema."));
}

TEST(ChavesRelease, TheSigningKeyIsPrivateAndNeverReplaced)
{
    QTemporaryDir dir;
    // The folder novo does not exist yet, so creating the key has to create the folder too.
    const QString arquivo = dir.filePath(QStringLiteral("novo/publicador.key"));
    const QByteArray secreta = release::CriaChaveSecreta(arquivo);
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's 0x0700 group, which
    // describes the current user. What remains must be the owner's read and write, 0x6000.
    EXPECT_EQ(QFile::permissions(arquivo) & QFileDevice::Permissions::fromInt(0x7077), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(release::LeChaveSecreta(arquivo), secreta);
    // A second creation at the same path throws, and the read after it shows that the first key is
    // still there unchanged.
    EXPECT_THROW(release::CriaChaveSecreta(arquivo), Exception);
    EXPECT_EQ(release::LeChaveSecreta(arquivo), secreta);

    // Adds read access for group and others; the same key that was read a moment ago must now be
    // refused because of its permissions alone.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther);
    try {
        release::LeChaveSecreta(arquivo);
        ADD_FAILURE() << "a key others can read was taken";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("may be read or written by other users"))) << e.message().toStdString();
    }

    // The programs' public key file.
    const QString publica = dir.filePath(QStringLiteral("release-key.pub"));
    release::GravaChavePublica(publica, release::ChavePublicaDe(secreta));
    EXPECT_EQ(release::LeChavePublica(publica), release::ChavePublicaDe(secreta));
    // A missing public key file throws instead of giving an empty key.
    EXPECT_THROW(release::LeChavePublica(dir.filePath(QStringLiteral("falta.pub"))), Exception);
}

} // namespace
