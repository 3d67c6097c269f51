// The PPRA base document (rpt_ppra_base) on the real application server,
// loaded as the launcher loads it and prepared as mode 2 does: a client with
// its CNAE, CIPA group and secondary activities, a map of its industrial site
// (facade photo, evaluation points) and one of its head office, the provider
// with its logo, three programme responsibles of three councils and the
// map's environmental responsible. The document holds its 29 pages with
// their labels, the data pages' texts, the composed paragraphs; a user who
// holds the risk maps' module alone prints it; a map that does not exist
// prints nothing. The PCMSO base document (rpt_pcmso_base) on the same
// maps, with their doctors. The base documents of the maps' addenda
// (rpt_ppra_addendum_base, rpt_pcmso_addendum_base): one with outsourced
// workers only, one without head count nor details. The PDFs go to
// VEMO_CAPTURAS when set.

#include "ServidorPacoteSupport.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/support/UDM_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "packages/support/VOSystem.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPage.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PdfTexts.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace packagetest;

namespace {

// The ids are written out as explicit primary keys, so the inserts below can refer to one another
// and the tests can name a row without querying for it. They have to stay distinct within a table:
// this one, the client and the five people all become rows of Pessoas.
constexpr int kPrestador = 971001;
constexpr int kCliente = 971010;
// The site and its environment are both rows of Cli_Lotacoes. The site gets the address row and is
// the place of one map; the environment is where that map's risk and evaluation point are
// recorded.
constexpr int kLocal = 971020;    // the industrial site
constexpr int kAmbiente = 971021; // an environment of the site
// The first four people get a Prof_Cfg row with a register and a signature image; the companion
// has a Pessoas row alone, with the CPF that the visit paragraph and the LTCAT print. The doctor
// and kRespAmbiental also serve as the PCMSO's responsibles, and kRespAmbiental prepares the
// site's second addendum, so a change to one of them reaches several suites.
constexpr int kEngenheiro = 971030;
constexpr int kMedico = 971031;
constexpr int kTecnico = 971032;
constexpr int kRespAmbiental = 971033;
constexpr int kAcompanhante = 971040;
constexpr int kGrupoCIPA = 97;
constexpr int kMapaLocal = 971050; // the site's map: facade photo, evaluation points
constexpr int kMapaSede = 971051;  // the head office's map
// No insert uses this id. It has to stay unused for the test that expects the document to abort.
constexpr int kMapaInexistente = 971099;

// Both names are UTF-8 bytes with accents, in the first case, so they go through QString::fromUtf8
// when inserted and when compared; QLatin1String would turn the ú into two characters. The second
// name is also what the long-name test writes back when it ends.
const char* const kNomeCliente = "Metalúrgica Horizonte Indústria e Comércio Ltda";
const char* const kNomeLocal = "Unidade Industrial de Contagem";

// ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper alone: the
// caller goes on with its next statement. A broken insert therefore shows up first as the SQL and
// database error printed here, and afterwards as expectations that fail further down.
void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// A JPEG with a caption, as a scanned logo, photo or signature would be.
QByteArray imagem(int w, int h, const QColor& fundo, const QString& texto)
{
    // RGB32 carries no alpha channel, which suits JPEG, a format without transparency. The fill
    // gives every pixel a defined colour, since a new QImage starts with uninitialised data.
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(fundo);
    QPainter p(&i);
    p.setPen(Qt::black);
    p.drawText(i.rect(), Qt::AlignCenter, texto);
    // Painting is ended by hand because the image is read by save below while the painter is still
    // in scope.
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    // The buffer writes straight into bytes, so the array holds the encoded file as soon as save
    // returns, even though the buffer is still open at the return statement.
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPG");
    return bytes;
}

// An addendum's documents take its number after the map's.
QString parametros(int iMapa, int iAdendo = 0)
{
    // For the site's map this gives "1;971010;971050;", and with addendum 2 it gives
    // "1;971010;971050;2;". Zero means that there is no addendum and leaves the fourth field out
    // altogether, so an addendum numbered 0 cannot be asked for. Every field, the last included,
    // ends in a semicolon.
    return QStringLiteral("1;%1;%2;").arg(kCliente).arg(iMapa) + (iAdendo ? QStringLiteral("%1;").arg(iAdendo) : QString());
}

// The document's form, loaded and created as the launcher does.
class Documento {
public:
    // The class is looked up by name, so the package that registers it has to be loaded first; the
    // initialisers run in the order in which the members are declared. The defaults choose the
    // PPRA base document, and the other suites pass their own package and class names.
    explicit Documento(int iMapa, const char* sPacote = "rpt_ppra_base", const char* sClasse = "TQRFrm_PPRABase",
                       int iAdendo = 0)
      : m_pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QLatin1String(sPacote) + QStringLiteral(".bpl"))),
        m_form(CreateClass(QLatin1String(sClasse)))
    {
        // The parameters travel in the form's hint, set only once the form exists, so they are not
        // yet there while its constructor runs. A form that could not be created is left null here
        // for criado to report.
        if (m_form)
            SetHint(m_form.get(), parametros(iMapa, iAdendo));
    }
    // The form has to be destroyed while the package that provides its class is still loaded.
    // Reverse member order would give the same result; the explicit reset keeps it true if the
    // members are ever reordered.
    ~Documento() { m_form.reset(); }

    // This is the one method that can be called when the class was not created. The others reach
    // through the form without testing it, so a test that wants a readable failure asserts this
    // first.
    bool criado() const { return m_form != nullptr; }
    // The composite is found by object name, and the documents tested here share that name, which
    // lets one helper serve them all. findChild gives null when no child has the name and type
    // asked for.
    CompositeReport* composto() const { return m_form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1")); }
    // This gives a test access to one of the form's datasets by its component name, so it can
    // check the state in which a run leaves it, as the test of the missing map does with CdsPPRA.
    ClientDataSet* dados(const char* nome) const { return m_form->findChild<ClientDataSet*>(QLatin1String(nome)); }
    // Mode 2: a prepare whose page count goes into the report's Tag, then
    // the pass the preview shows.
    QList<ReportPage> imprime() const
    {
        CompositeReport* c = composto();
        // The total in a label such as "Página 4 de 29" is known only when a whole pass has
        // finished, so the first Prepare exists to produce the number and its return value, here
        // 29, is stored in the Tag. If that pass throws, neither the Tag nor the second pass is
        // reached.
        SetTag(c, c->Prepare());
        // The second pass builds the pages again, now with the total in the Tag. Without it the
        // returned pages would be those made before the total was known.
        c->Prepare();
        return c->Pages();
    }
    // The document as PDF (into VEMO_CAPTURAS when set) and its text, page
    // by page, blanks folded into one space.
    QStringList textoPdf(const char* nome) const
    {
        // The folder is created in either case but used only when VEMO_CAPTURAS is unset or empty.
        // It disappears with its PDF when the method returns, so the texts are extracted before
        // that and returned by value.
        QTemporaryDir temporaria;
        const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
        const QString pasta = capturas.isEmpty() ? temporaria.path() : QString::fromLocal8Bit(capturas);
        QDir().mkpath(pasta);
        // The caller's name becomes the file name. In the captures folder two tests that passed
        // the same name would write to the same path, so each call in this file uses a name of its
        // own.
        const QString pdf = pasta + u'/' + QLatin1String(nome) + QStringLiteral(".pdf");
        ExportPDF(*composto(), pdf);
        return PaginasPdf(pdf);
    }

private:
    // Declaration order matters: the package is constructed before the form and destroyed after
    // it. Swapping the two members would ask for the class before its package is loaded.
    LoadedPackage m_pacote;
    std::unique_ptr<FormBase> m_form;
};

// Items that share a name are joined with " / ", as in "Renata Souza Campos / Dra.: Helena Martins
// Rocha"; a label that wraps also yields one item per line. No item at all gives an empty string,
// so comparing with QString() accepts both a missing label and a blank one. Tests that need the
// label to be missing use FindItem instead.
QString texto(const ReportPage& p, const char* nome)
{
    QStringList t;
    for (const PageItem* i : p.ItemsOf(QLatin1String(nome)))
        t << i->text;
    return t.join(QStringLiteral(" / "));
}

// Every text of a page, in the page's order.
QStringList textos(const ReportPage& p)
{
    QStringList t;
    for (const PageItem& i : p.items)
        if (!i.text.isEmpty())
            t << i.text;
    // Images and blank labels have been left out, so the result can be searched for a prefix such
    // as "Página " without knowing the label's name.
    return t;
}

// The fixture works at two levels: the rows and server files are created once for the whole
// program, while the application path, the connection file and the message log are new for each
// test. The suites derived from it share the same database rows, so a test that changes one has to
// put it back.
class PPRABase : public ::testing::Test {
protected:
    // GoogleTest calls this once for each suite, and the derived fixtures inherit it, so it runs
    // again for every suite in the file. The login is repeated each time; the inserts are not.
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        static bool feito = false;
        // exchange returns the old value, false on the first call and true afterwards. Without
        // this guard the second suite would insert the same fixed ids again.
        if (std::exchange(feito, true))
            return;
        // The provider that prepares the programme, with its logo.
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco,"
                            " End_Nro, Complemento, Bairro, Cod_Municipio, UF, Cep, Fone1, Email, Site, Empresa, Status)"
                            " VALUES (%1, 'Ambiental Consultoria em Segurança do Trabalho Ltda', 'Ambiental', 1,"
                            " '98765432000110', 'Rua', 'dos Engenheiros', '250', 'Sala 12', 'Vila Mariana', 3550308,"
                            " 'SP', '04101000', '1133334444', 'contato@ambiental.com.br', 'www.ambiental.com.br', 1, 0)")
                 .arg(kPrestador));
        // The logo needs two things that go together: this flag, where 0 stands for yes, and the
        // image file on the server whose name carries the provider's id, LogoTipo971001.jpg.
        exec(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Logotipop) VALUES (%1, 0)").arg(kPrestador));
        arquivoServidor(QStringLiteral("Documentos/IMG"), QStringLiteral("LogoTipo%1.jpg").arg(kPrestador),
                        imagem(240, 90, QColor(180, 220, 200), QStringLiteral("AMBIENTAL")));

        // The client: principal CNAE, eight secondary activities, its logo.
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco,"
                            " End_Nro, Bairro, Cod_Municipio, UF, Cep, Fone1, Email, Cliente, Status) VALUES (%1, '%2',"
                            " 'Horizonte', 1, '12345678000195', 'Av.', 'das Indústrias', '1500', 'Distrito Industrial',"
                            " 3550308, 'SP', '01310100', '1140041234', 'sesmt@horizonte.com.br', 1, 0)")
                 .arg(kCliente)
                 .arg(QString::fromUtf8(kNomeCliente)));
        // The activity's id is looked up by its code in the CNAE table that the test database
        // already has. An INSERT from a SELECT that finds nothing succeeds with no row, so a
        // missing code would not fail here but later, in the printed CNAE fields.
        exec(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) SELECT %1, ID_CNAE FROM CNAE"
                            " WHERE Cod_CNAE = '2451200'")
                 .arg(kCliente));
        // This rate is what page 4 prints as "3%". It changes a shared CNAE row and is not undone,
        // so the value holds for the rest of the run.
        exec("UPDATE CNAE SET Pct_RAT = 3 WHERE Cod_CNAE = '2451200'");
        // Eight codes should give eight rows. A code that the CNAE table lacks would just be left
        // out of the result without an error, and the tests on the secondary activities and on the
        // summary's page number for the responsibles rely on these rows.
        exec(QStringLiteral("INSERT INTO Pess_CNAE (ID_Pessoa, ID_CNAE, Cod_CNAE) SELECT %1, ID_CNAE, Cod_CNAE FROM CNAE"
                            " WHERE Cod_CNAE IN ('2539001', '2539002', '3314701', '3314702', '3314703', '2452100',"
                            " '2599399', '4530703')")
                 .arg(kCliente));
        // As with the provider, the flag 0 is paired with an image file, stored this time in the
        // client's own folder, Documentos/ID_CLI971010.
        exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Logotipop, Ass_MedCoord, Ass_MedExam, Ass_ProfTec)"
                            " VALUES (%1, 0, 0, 0, 0)")
                 .arg(kCliente));
        arquivoServidor(QStringLiteral("Documentos/ID_CLI%1").arg(kCliente), QStringLiteral("LogoTipoP.jpg"),
                        imagem(200, 90, QColor(200, 210, 240), QStringLiteral("HORIZONTE")));

        // The site with its own address, and an environment of it.
        exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
                            " VALUES (%1, %3, 1, 1, '%4', 0), (%2, %3, 2, 1, 'Fundição', 0)")
                 .arg(kLocal)
                 .arg(kAmbiente)
                 .arg(kCliente)
                 .arg(QString::fromUtf8(kNomeLocal)));
        // The site has its own CNPJ ending in 0002-76 and an address in another town and state.
        // That difference is what lets the tests tell whether a page took its address from the
        // site or from the client, whose CNPJ ends in 0001-95.
        exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
                            " Complemento, Bairro, Cod_Municipio, Cep, UF, Fone1) VALUES (%1, 1, '12345678000276', 'Rod.',"
                            " 'Fernão Dias', '3000', 'Km 492', 'Cinco', 3118601, '32371000', 'MG', '3133221100')")
                 .arg(kLocal));

        // Three responsibles of three councils, the environmental responsible
        // (all four with scanned signatures) and the survey's companion.
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Profissional, Status) VALUES"
                            " (%1, 'Carlos Eduardo Prado', 0, NULL, 1, 0), (%2, 'Helena Martins Rocha', 0, NULL, 1, 0),"
                            " (%3, 'Marcos Vinícius Lima', 0, NULL, 1, 0), (%4, 'Renata Souza Campos', 0, NULL, 1, 0),"
                            " (%5, 'José Almeida Pereira', 0, '12345678909', 0, 0)")
                 .arg(kEngenheiro)
                 .arg(kMedico)
                 .arg(kTecnico)
                 .arg(kRespAmbiental)
                 .arg(kAcompanhante));
        // The JPEG is written as hexadecimal digits so that it can stand inside the SQL text;
        // decode(..., 'hex') turns it back into bytes on the server. Hexadecimal is plain ASCII,
        // so fromLatin1 loses nothing.
        const auto assinatura = [](const char* nome) {
            return QString::fromLatin1(imagem(180, 50, Qt::white, QString::fromUtf8(nome)).toHex());
        };
        // The number and state are stored apart and printed together as "CREA: 5061234567/SP". The
        // image goes with Assinatura set to 0, which allows the signature to be printed.
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Eng_Seguranca, ideOCSeg, Nro_CREASeg, UF_CREASeg,"
                            " Assinatura, Img_Assinatura) VALUES (%1, 0, 1, '5061234567', 'SP', 0, decode('%2', 'hex'))")
                 .arg(kEngenheiro)
                 .arg(assinatura("C. E. Prado")));
        // The doctor has two registers, and both are needed for the expected "CRM: 123456/SP -
        // RQE: 4321/SP": Nro_CRM gives the first part and Med_NroRegistro the second.
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Med_Coordenador, ID_Especialidade, Nro_CRM,"
                            " UF_CRM, Med_NroRegistro, UF_NroRegistro, Assinatura, Img_Assinatura) VALUES (%1, 0, 0, 1,"
                            " '123456', 'SP', '4321', 'SP', 0, decode('%2', 'hex'))")
                 .arg(kMedico)
                 .arg(assinatura("H. M. Rocha")));
        // The technician's number is kept as text, so its leading zeros survive into "0012345/MG".
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Tec_Seguranca, Nro_SSST, UF_SSST, Assinatura,"
                            " Img_Assinatura) VALUES (%1, 0, '0012345', 'MG', 0, decode('%2', 'hex'))")
                 .arg(kTecnico)
                 .arg(assinatura("M. V. Lima")));
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Eng_Seguranca, ideOCSeg, Nro_CREASeg, UF_CREASeg,"
                            " Assinatura, Img_Assinatura) VALUES (%1, 0, 1, '5069876543', 'SP', 0, decode('%2', 'hex'))")
                 .arg(kRespAmbiental)
                 .arg(assinatura("R. S. Campos")));

        // The CIPA group with its thirteen brackets.
        exec(QStringLiteral("INSERT INTO CIPA_Grupos (ID_CIPAGrupo, Cod_CIPAGrupo, Descricao) VALUES (%1, 'C18',"
                            " 'Metalurgia básica')")
                 .arg(kGrupoCIPA));
        // The brackets follow on without a gap, from 0 to 19 up to 5001 to 10000. The last row
        // alone fills the three "Acima" columns: beyond it, every further 2500 workers add 2
        // members and 2 substitutes. That extra pair is why the tests read fourteen labels from
        // thirteen rows. The single arg call replaces every %1 in the statement.
        exec(QStringLiteral("INSERT INTO CIPA_Dimen (ID_CIPAGrupo, Qtde_De, Qtde_Ate, Qtde_Efetivos, Qtde_Suplentes,"
                            " Qtde_Acima, Efetivos_Acima, Suplentes_Acima) VALUES (%1, 0, 19, 0, 0, NULL, NULL, NULL),"
                            " (%1, 20, 29, 1, 1, NULL, NULL, NULL), (%1, 30, 50, 2, 1, NULL, NULL, NULL),"
                            " (%1, 51, 80, 3, 2, NULL, NULL, NULL), (%1, 81, 100, 3, 3, NULL, NULL, NULL),"
                            " (%1, 101, 120, 4, 3, NULL, NULL, NULL), (%1, 121, 140, 4, 4, NULL, NULL, NULL),"
                            " (%1, 141, 300, 5, 4, NULL, NULL, NULL), (%1, 301, 500, 6, 5, NULL, NULL, NULL),"
                            " (%1, 501, 1000, 8, 6, NULL, NULL, NULL), (%1, 1001, 2500, 10, 8, NULL, NULL, NULL),"
                            " (%1, 2501, 5000, 12, 9, NULL, NULL, NULL), (%1, 5001, 10000, 15, 12, 2500, 2, 2)")
                 .arg(kGrupoCIPA));

        // The two maps.
        for (const auto& [mapa, local] : {std::pair{kMapaLocal, kLocal}, std::pair{kMapaSede, 0}}) {
            // Both maps get the same dates, group and people and differ in the place: 0 as
            // ID_Local means the head office, with no site. The survey, start and end dates are
            // all different, so a label that took the wrong one would be noticed. The head count
            // is consistent, 120 men and 28 women making 148.
            exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, ID_CNAE,"
                                " ID_CIPAGrupo, Dta_LevPPRA, Dta_IniPPRA, Dta_FinPPRA, ID_AcompPPRA, ID_PrestPPRA,"
                                " ID_RespAmbPPP, Qtde_FuncLev, Qtde_FuncLevM, Qtde_FuncLevF) SELECT %1, %2, %3, 1, ID_CNAE,"
                                " %4, '2024-03-05', '2024-03-15', '2025-03-14', %5, %6, %7, 148, 120, 28 FROM CNAE"
                                " WHERE Cod_CNAE = '2451200'")
                     .arg(mapa)
                     .arg(kCliente)
                     .arg(local)
                     .arg(kGrupoCIPA)
                     .arg(kAcompanhante)
                     .arg(kPrestador)
                     .arg(kRespAmbiental));
            // Each map gets the engineer, the doctor and the technician as its elaborators, which
            // gives one person for each council whose register format the tests check.
            exec(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (%1, %2, 0),"
                                " (%1, %3, 0), (%1, %4, 0)")
                     .arg(mapa)
                     .arg(kEngenheiro)
                     .arg(kMedico)
                     .arg(kTecnico));
        }
        // The PCMSO of both maps: a non-doctor who elaborates and a female
        // doctor who elaborates and coordinates (the site's coordinator).
        exec(QStringLiteral("UPDATE Cli_MapRiscos SET ID_PrestPCMSO = %1, Dta_IniPCMSO = '2024-04-01',"
                            " Dta_FinPCMSO = '2025-03-31', ID_MedCoord = CASE WHEN ID_MapRisco = %2 THEN %3 END"
                            " WHERE ID_MapRisco IN (%2, %4)")
                 .arg(kPrestador)
                 .arg(kMapaLocal)
                 .arg(kMedico)
                 .arg(kMapaSede));
        // This row is what makes the doctor print as "Dra.:". No other professional here is given
        // a sex.
        exec(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (%1, 1)").arg(kMedico));
        // The LTCAT: the safety engineer evaluated, the companion accompanied.
        exec(QStringLiteral("UPDATE Cli_MapRiscos SET ID_PrestLTCAT = %1, Dta_LevLTCAT = '2024-02-20', ID_ProfLTCAT = %2,"
                            " ID_AcompLTCAT = %3 WHERE ID_MapRisco IN (%4, %5)")
                 .arg(kPrestador)
                 .arg(kEngenheiro)
                 .arg(kAcompanhante)
                 .arg(kMapaLocal)
                 .arg(kMapaSede));
        // In these flags 0 means yes: the doctor elaborates and coordinates, while the other
        // person elaborates only. Both maps get the same pair. What sets them apart is ID_MedCoord
        // in the update above, whose CASE has no ELSE and so leaves the head office's map with
        // NULL; the tests without a coordinator rest on that column and not on Coordenacao.
        for (int mapa : {kMapaLocal, kMapaSede})
            exec(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional, Elaboracao, Coordenacao) VALUES"
                                " (%1, %2, 0, 0), (%1, %3, 0, 1)")
                     .arg(mapa)
                     .arg(kMedico)
                     .arg(kRespAmbiental));
        // The site's map has 0 and prints its facade photo; the head office's has 1 and prints
        // none.
        exec(QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, Foto_Fachada) VALUES (%1, 0), (%2, 1)")
                 .arg(kMapaLocal)
                 .arg(kMapaSede));
        // The photo lies in a folder of the map inside the client's folder:
        // Documentos/ID_CLI971010/PPRA/ID_MR971050/Fachada.jpg. Nothing is stored for the head
        // office's map.
        arquivoServidor(QStringLiteral("Documentos/ID_CLI%1/PPRA/ID_MR%2").arg(kCliente).arg(kMapaLocal),
                        QStringLiteral("Fachada.jpg"), imagem(400, 280, QColor(210, 200, 180), QStringLiteral("Fachada")));
        // An evaluation point of the site's map.
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (9711, 1, 'Ruído contínuo', 0)");
        // The environment is attached to the site's map alone, and so are the risk and the
        // evaluation point that follow.
        exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)")
                 .arg(kMapaLocal)
                 .arg(kAmbiente));
        // Map, place, position 0, agent 9711 and survey 0 identify this risk, and the evaluation
        // point at the end of this method repeats the same five values. A change to one of them
        // has to be made in both inserts.
        exec(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                            " ID_Risco) VALUES (%1, %2, 0, 9711, 0, 1)")
                 .arg(kMapaLocal)
                 .arg(kAmbiente));
        // The site's addenda: the first with outsourced workers only and its
        // details, the second without head count nor details; the head
        // office's with workers of both sexes.
        exec(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Descricao, Status, Dta_LevPPRA,"
                            " Dta_ElabPPRA, Dta_ElabPCMSO, ID_ProfPPRA, Qtde_FuncLev, Qtde_FuncLevM, Qtde_FuncLevF,"
                            " Qtde_FuncLevT) VALUES (%1, 1, 'Inclusão do setor de pintura', 1, '2024-09-02', '2024-09-10',"
                            " '2024-09-12', %3, 12, 0, 0, 3), (%1, 2, 'Troca de prensas', 0, '2024-11-04', '2024-11-05',"
                            " NULL, %4, 0, 0, 0, 0), (%2, 1, 'Novo almoxarifado', 1, '2024-10-01', '2024-10-07',"
                            " '2024-10-08', %3, 30, 5, 7, 0)")
                 .arg(kMapaLocal)
                 .arg(kMapaSede)
                 .arg(kEngenheiro)
                 .arg(kRespAmbiental));
        // Details are missing in two different ways, and the tests use both: the site's second
        // addendum has no row here, while the head office's has a row whose Obs_PCMSO is NULL. The
        // first addendum's two texts differ, so a PPRA document that printed the PCMSO's note
        // would fail.
        exec(QStringLiteral("INSERT INTO Cli_MRAdendosAd (ID_MapRisco, ID_Adendo, Obs_PPRA, Obs_PCMSO) VALUES"
                            " (%1, 1, 'Setor de pintura com cabine de exaustão e duas novas funções.',"
                            " 'Audiometria semestral para os pintores.'), (%2, 1, 'Almoxarifado no galpão 3.', NULL)")
                 .arg(kMapaLocal)
                 .arg(kMapaSede));
        // This single point is what makes the summary on page 3 print its "Tabela III" line for
        // the site's map. The head office's map has no point and the tests expect the line to be
        // missing there.
        exec(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                            " ID_Levantamento, Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria) VALUES"
                            " (%1, %2, 0, 9711, 0, 'Forno de indução', 92.5, 0, 92.5, 480)")
                 .arg(kMapaLocal)
                 .arg(kAmbiente));
    }

    // The documents find their server through a connection file in the application's folder, so
    // each test points that global path at a temporary folder and writes the test server's host
    // and port there. It runs before the test body builds its Documento.
    void SetUp() override
    {
        // The path is global to the program and outlives the test, so the old value is kept for
        // TearDown to put back.
        m_appPath = packs::gsAppPath;
        // The separator is part of the value; QTemporaryDir::path gives the folder without one.
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        writeConnectionFile(packs::gsAppPath, {{QStringLiteral("HostPack"), server.host()},
                                               {QStringLiteral("PortPack"), QString::number(server.port())}});
    }
    // This runs before the fixture is destroyed, so the global path no longer points at the
    // temporary folder by the time that folder is deleted.
    void TearDown() override { packs::gsAppPath = m_appPath; }

    QTemporaryDir m_pasta;
    QString m_appPath;
    // The log belongs to the fixture, so every test starts with an empty one. Tests that print
    // expect a count of zero and show the collected texts when it is not.
    vemo::testing::MessageLog messages;
};

} // namespace

// The document is checked twice: first as page items found by label name, which shows which field
// holds which value, then as text read back from the exported PDF, which shows what a reader gets.
// A value wrong in the data fails in both; a fault in the export alone fails in the second.
TEST_F(PPRABase, TheSitesMapPrintsTheWholeDocument)
{
    Documento d(kMapaLocal);
    ASSERT_TRUE(d.criado());
    EXPECT_EQ(d.composto()->ReportTitle(), QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais"));
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // This has to be an ASSERT, because the code below indexes the list up to page 29 and a
    // shorter document would be read past its end.
    ASSERT_EQ(paginas.size(), 29);
    for (int n = 1; n <= 29; ++n) {
        SCOPED_TRACE(n);
        // Pages 1 to 3 carry no number, so for them the expected text is empty and a stray label
        // fails both the comparison and the count. The summary's "Pág. 5" is not caught by the
        // prefix, which is "Página " written out in full.
        const QString esperado = n >= 4 ? QStringLiteral("Página %1 de 29").arg(n) : QString();
        int rotulos = 0;
        for (const QString& t : textos(paginas[n - 1]))
            if (t.startsWith(QStringLiteral("Página "))) {
                EXPECT_EQ(t, esperado);
                ++rotulos;
            }
        EXPECT_EQ(rotulos, n >= 4 ? 1 : 0) << "one label on each page from the fourth";
    }

    // The cover, the summary and the data pages.
    const ReportPage& capa = paginas[0];
    EXPECT_EQ(texto(capa, "QRLbCliente"), QStringLiteral("Empresa / Sede: ") + QString::fromUtf8(kNomeCliente));
    EXPECT_EQ(texto(capa, "QRLbLocal"), QStringLiteral("Local Avaliado - Sublocação: ") + QString::fromUtf8(kNomeLocal));
    EXPECT_EQ(texto(capa, "QRLbEmpresa"), QStringLiteral("Ambiental Consultoria em Segurança do Trabalho Ltda"));
    EXPECT_EQ(texto(capa, "QRLbLocalData"), QStringLiteral("São Paulo, 15 de Março de 2024"));
    EXPECT_EQ(texto(capa, "QRLbAnosVigencia"), QStringLiteral("2024 / 2025"));
    EXPECT_NE(capa.FindItem(QStringLiteral("QRImgFachada")), nullptr) << "the facade photo";
    EXPECT_NE(capa.FindItem(QStringLiteral("QRImgLogoCapa")), nullptr) << "the provider's logo";
    // The elaborators are on the fifth page, and the summary gives the same number for the head
    // office's map in the test with the restricted user.
    EXPECT_EQ(texto(paginas[1], "QRLbPagResponsaveis"), QStringLiteral("Pág. 5")) << "eight secondary activities";
    EXPECT_EQ(texto(paginas[2], "QRLbItem20"), QStringLiteral("Tabela III")) << "the map has a point";

    const ReportPage& p4 = paginas[3];
    // The table pairs a label with its text on page 4. Many values are stored bare and formatted
    // by the document: 12345678000195 becomes 12.345.678/0001-95, 2451200 becomes 2451-2-00,
    // 32371000 becomes 32371-000 and 2024-03-05 becomes 05/03/2024. The address, town and phone
    // are the site's own and not the client's.
    const struct {
        const char* nome;
        QString esperado;
    } casos[] = {
        {"QRLbCapEmpresa", QStringLiteral("Empresa / Sede")},
        {"QRLbSedeNome", QString::fromUtf8(kNomeCliente)},
        {"QRLbSedeFantasia", QStringLiteral("Horizonte")},
        {"QRLbSedeNro_Docto", QStringLiteral("12.345.678/0001-95")},
        {"QRLbLocalNome", QString::fromUtf8(kNomeLocal)},
        {"QRLbLocalNro_Docto", QStringLiteral("12.345.678/0002-76")},
        {"QRLbCod_CNAE", QStringLiteral("2451-2-00")},
        {"QRLbDsc_CNAE", QStringLiteral("Fundição de ferro e aço")},
        {"QRLbGrau_Risco", QStringLiteral("4")},
        {"QRLbPct_RAT", QStringLiteral("3%")},
        {"QRLbCod_CIPAGrupo", QStringLiteral("C18")},
        {"QRLbEndereco", QStringLiteral("Rod. Fernão Dias, 3000, Km 492")},
        {"QRLbBairro", QStringLiteral("Cinco")},
        {"QRLbCep", QStringLiteral("32371-000")},
        {"QRLbMunicipio", QStringLiteral("Contagem")},
        {"QRLbUF", QStringLiteral("MG")},
        {"QRLbFone1", QStringLiteral("(31) 3322-1100")},
        {"QRLbQtde_FuncLev", QStringLiteral("148")},
        {"QRLbDta_LevPPRA", QStringLiteral("05/03/2024")},
        {"QRLbDta_IniPPRA", QStringLiteral("15/03/2024")},
        {"QRLbDta_FinPPRA", QStringLiteral("14/03/2025")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(p4, c.nome), c.esperado) << c.nome;
    QStringList efetivos, suplentes;
    // Labels 1 to 13 are the brackets and label 14 is the addition for each further 2500 workers.
    // Joining them into one string makes a shifted or missing column visible at a glance in a
    // failure.
    for (int i = 1; i <= 14; ++i) {
        // The temporary QByteArray lives until the end of the full expression, so the pointer
        // stays valid while texto runs. Storing it in a variable first would leave it dangling.
        efetivos << texto(p4, QStringLiteral("QRLbCIPAEfetivos%1").arg(i).toLatin1().constData());
        suplentes << texto(p4, QStringLiteral("QRLbCIPASuplentes%1").arg(i).toLatin1().constData());
    }
    EXPECT_EQ(efetivos.join(u' '), QStringLiteral("0 1 2 3 3 4 4 5 6 8 10 12 15 2"));
    EXPECT_EQ(suplentes.join(u' '), QStringLiteral("0 1 1 2 3 3 4 4 5 6 8 9 12 2"));
    EXPECT_EQ(texto(p4, "QRMemoCNAESec"), QString()) << "a site's map lists no secondary activity";

    const ReportPage& p5 = paginas[4];
    // The text is wider than the box and wraps, which texto reports as items joined by " / ".
    // Turning the separator into a space restores the sentence, so the check does not depend on
    // where the line breaks.
    EXPECT_EQ(texto(p5, "QRLbCaixaEmpresa").replace(QStringLiteral(" / "), QStringLiteral(" ")),
              QStringLiteral("Sede: ") + QString::fromUtf8(kNomeCliente) + QStringLiteral(", Local Avaliado: ")
                  + QString::fromUtf8(kNomeLocal));
    EXPECT_EQ(texto(p5, "QRLbTitulo15"), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PPRA"));
    EXPECT_EQ(texto(p5, "QRLbPrestadorEndereco"),
              QStringLiteral("Rua dos Engenheiros, Nº 250 - Sala 12 - Vila Mariana - São Paulo/SP - CEP: 04101-000"));
    QStringList responsaveis;
    for (const PageItem* i : p5.ItemsOf(QStringLiteral("QRLbRespNome")))
        responsaveis << i->text;
    // The names are sorted before comparing, because this test settles who is listed and not in
    // which order.
    responsaveis.sort();
    EXPECT_EQ(responsaveis, (QStringList{"Carlos Eduardo Prado", "Helena Martins Rocha", "Marcos Vinícius Lima"}));
    QStringList registros;
    for (const PageItem* i : p5.ItemsOf(QStringLiteral("QRLbRespRegistro")))
        registros << i->text;
    // The registers are sorted separately from the names, so this compares the set of registers
    // and does not tie a register to a person.
    registros.sort();
    EXPECT_EQ(registros, (QStringList{"CREA: 5061234567/SP", "CRM: 123456/SP - RQE: 4321/SP", "SST-MTB: 0012345/MG"}));

    // The signature page: three responsibles in two rows, the site's line.
    const ReportPage& p29 = paginas[28];
    // Two rows give two items with this name, so the third responsible does not appear under it;
    // the titles and registers of all three are looked for in the PDF text further down.
    EXPECT_EQ(p29.ItemsOf(QStringLiteral("QRLbNomeE")).size(), 2);
    EXPECT_EQ(texto(p29, "QRLbSublocacao"), QStringLiteral("Sublocação: ") + QString::fromUtf8(kNomeLocal));
    EXPECT_EQ(texto(p29, "QRLbEmpresaDecl"), QStringLiteral("Empresa: ") + QString::fromUtf8(kNomeCliente));
    EXPECT_EQ(texto(p29, "QRLbDataAssinatura"), QStringLiteral("São Paulo, 15 de Março de 2024"));
    // What the printed PDF reads.
    const QStringList pdf = d.textoPdf("ppra_base_local");
    // The page count is asserted again for the PDF, since the lambda below indexes its list by
    // page number.
    ASSERT_EQ(pdf.size(), 29);
    for (int n = 4; n <= 29; ++n)
        EXPECT_TRUE(pdf[n - 1].contains(QStringLiteral("Página %1 de 29").arg(n))) << n;
    // Pages are numbered from 1 here, as in the document. A failure prints the text searched for
    // and then the whole page, which is usually enough to see whether the text moved, changed or
    // vanished.
    const auto contem = [&](int n, const QString& t) {
        EXPECT_TRUE(pdf[n - 1].contains(t)) << "page " << n << ": " << t.toStdString() << "\n" << pdf[n - 1].toStdString();
    };
    contem(1, QStringLiteral("PPRA"));
    contem(1, QStringLiteral("DOCUMENTO BASE"));
    contem(1, QStringLiteral("Empresa / Sede: ") + QString::fromUtf8(kNomeCliente));
    contem(1, QStringLiteral("Local Avaliado - Sublocação: ") + QString::fromUtf8(kNomeLocal));
    contem(1, QStringLiteral("2024 / 2025"));
    contem(2, QStringLiteral("SUMÁRIO"));
    contem(3, QStringLiteral("Pontos de Avaliação"));
    for (const char* t : {"DOCUMENTO BASE DO PPRA", "PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS", "1. DADOS DA EMPRESA",
                          "Metalúrgica Horizonte Indústria e Comércio Ltda", "12.345.678/0001-95",
                          "Unidade Industrial de Contagem", "12.345.678/0002-76", "2451-2-00",
                          "Fundição de ferro e aço", "C18", "Acima de 10.000 para cada grupo de 2.500 acrescentar",
                          "Rod. Fernão Dias, 3000, Km 492", "32371-000", "Contagem", "148", "15/03/2024",
                          "14/03/2025",
                          // The provider's footer.
                          "Rua dos Engenheiros, 250, Sala 12 - Vila Mariana - São Paulo - SP - CEP: 04101-000",
                          "Tel: (11)3333-4444 - Email: contato@ambiental.com.br - Site: www.ambiental.com.br"})
        contem(4, QString::fromUtf8(t));
    for (const char* t : {"1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PPRA", "Carlos Eduardo Prado", "CREA: 5061234567/SP",
                          "Engenheiro de Seg. do Trab.", "Helena Martins Rocha", "CRM: 123456/SP - RQE: 4321/SP",
                          "Médico Coordenador", "Marcos Vinícius Lima", "SST-MTB: 0012345/MG",
                          "Técnico de Seg. do Trabalho", "Elaboração do PPRA",
                          "2. FLUXOGRAMA DE GERENCIAMENTO DAS AÇÕES DOS PROGRAMAS"})
        contem(5, QString::fromUtf8(t));
    contem(28, QStringLiteral("15. Das Responsabilidades"));
    // The paragraph is built from the survey date, the companion's name and his CPF, stored as
    // 12345678909 and printed as 123.456.789-09. It can be compared as one string because textoPdf
    // folds line breaks and runs of blanks into single spaces.
    contem(28, QStringLiteral("A visita técnica na qual foi executado o levantamento de riscos ambientais foi realizada "
                              "na data 05/03/2024 e teve como acompanhante o(a) Senhor(a) José Almeida Pereira CPF Nº. "
                              "123.456.789-09, representante e/ou designado(a) pelo empregador, sendo este(a) responsável "
                              "pelo fornecimento das informações inerentes aos locais de trabalho, atividades "
                              "desenvolvidas, processos e produtos utilizados."));
    contem(28, QStringLiteral("16. Encerramento"));
    contem(28, QStringLiteral("O presente PPRA - Programa de Prevenção de Riscos Ambientais foi elaborado por "));
    // The closing sentence is checked in two parts, before and after the list of names, so the
    // order in which the elaborators are listed is left open.
    contem(28, QStringLiteral(", objetivando atender ao disposto da NR-09 da Portaria 3.214 de 08 de Junho de 1978, onde "
                              "a empresa se torna ciente das não conformidades e que podem interferir no bom andamento "
                              "de suas atividades. O PPRA foi assinado na última página do documento base, sendo válido "
                              "para os devidos fins legais por 1 (um) ano a partir da data de início do PPRA desde que "
                              "não haja modificações fundamentais na empresa."));
    // The signature page words the same facts differently from page 5: the engineer's title is
    // written out in full instead of "Engenheiro de Seg. do Trab.", and the technician's register
    // starts with "SSST-MTb:" instead of "SST-MTB:". Both forms are expected, so they should not
    // be unified in the tests.
    for (const char* t : {"17. Assinatura dos Responsáveis", "Responsável pela Elaboração do PPRA",
                          "Engenheiro de Segurança do Trabalho", "CREA: 5061234567/SP", "Médico do Trabalho",
                          "CRM: 123456/SP - RQE: 4321/SP", "Técnico de Segurança do Trabalho", "SSST-MTb: 0012345/MG",
                          "DECLARAÇÃO", "Empresa: Metalúrgica Horizonte Indústria e Comércio Ltda",
                          "Sublocação: Unidade Industrial de Contagem",
                          "Assinatura do Responsável - Controle de Riscos Ocupacionais"})
        contem(29, QString::fromUtf8(t));
}

// The logos in every page header from the second, the environmental
// responsible's signature in every footer from the third (the signatures'
// page prints it on its first page).
TEST_F(PPRABase, LogosAndTheFooterSignature)
{
    Documento d(kMapaLocal);
    const QList<ReportPage> paginas = d.imprime();
    ASSERT_EQ(paginas.size(), 29);
    for (int n = 2; n <= 29; ++n) {
        SCOPED_TRACE(n);
        // The image names are numbered by report and not by page, and number 16 takes up no page:
        // page 15 has QRImgLogoCliente15, page 16 has QRImgLogoCliente17 and page 29 has
        // QRImgLogoCliente30.
        const int relatorio = n >= 16 ? n + 1 : n;
        EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgLogoPrestador%1").arg(relatorio)), nullptr);
        EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgLogoCliente%1").arg(relatorio)), nullptr);
        // The signature starts one page later than the logos, so page 2 is left out of this check.
        if (n >= 3)
            EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(relatorio)), nullptr);
    }
}

// At the head office: no site texts, the secondary activities under the
// principal CNAE, no facade photo, no evaluation points.
TEST_F(PPRABase, TheHeadOfficesMapListsTheSecondaryActivities)
{
    Documento d(kMapaSede);
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 29);
    // Without a site the client's name stands alone, with no "Empresa / Sede: " before it.
    EXPECT_EQ(texto(paginas[0], "QRLbCliente"), QString::fromUtf8(kNomeCliente));
    EXPECT_EQ(texto(paginas[0], "QRLbLocal"), QString());
    EXPECT_EQ(paginas[0].FindItem(QStringLiteral("QRImgFachada")), nullptr);
    EXPECT_EQ(paginas[2].FindItem(QStringLiteral("QRLbItem20")), nullptr);
    const ReportPage& p4 = paginas[3];
    EXPECT_EQ(texto(p4, "QRLbCapEmpresa"), QStringLiteral("Empresa"));
    // FindItem is used where the label has to be missing altogether; an empty text from texto
    // would also be satisfied by a blank label.
    EXPECT_EQ(p4.FindItem(QStringLiteral("QRLbLocalNome")), nullptr);
    // With no site, the address and the phone below come from the client's own row.
    EXPECT_EQ(texto(p4, "QRLbEndereco"), QStringLiteral("Av. das Indústrias, 1500"));
    EXPECT_EQ(texto(p4, "QRLbFone1"), QStringLiteral("(11) 4004-1234"));
    EXPECT_EQ(texto(paginas[4], "QRLbCaixaEmpresa"), QString::fromUtf8(kNomeCliente));
    EXPECT_EQ(paginas[28].FindItem(QStringLiteral("QRLbSublocacao")), nullptr);

    const QStringList pdf = d.textoPdf("ppra_base_sede");
    ASSERT_EQ(pdf.size(), 29);
    // Here the codes are printed as stored, "2539001", unlike the principal activity's
    // "2451-2-00". The three samples are spread over the list of eight, with the lowest and the
    // highest code among them.
    for (const char* t : {"CNAE's Secundários", "2539001 - Serviços de usinagem, torneiria e solda",
                          "3314703 - Manutenção e reparação de válvulas industriais",
                          "4530703 - Comércio a varejo de peças e acessórios novos para veículos automotores"})
        EXPECT_TRUE(pdf[3].contains(QString::fromUtf8(t))) << t << "\n" << pdf[3].toStdString();
    // The four pages are those that name the site in the other map's document: the cover, the
    // company data, the elaborators and the signatures. Searching the PDF text catches a leftover
    // caption whatever label it is in.
    for (const char* t : {"Sede:", "Local Avaliado", "Sublocação"})
        for (int n : {1, 4, 5, 29})
            EXPECT_FALSE(pdf[n - 1].contains(QString::fromUtf8(t))) << n << ": " << t;
}

// The risk maps' module alone (its view right) reads every table the
// document reads.
TEST_F(PPRABase, PrintsForAUserWithTheRiskMapsModuleOnly)
{
    // The user is the test server's own and is shared with the other tests, so the rights added
    // below are temporary.
    const int usuario = vemo::testing::TestServer::testUserId();
    exec(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 2, 0)").arg(usuario));
    // In these columns 0 grants and 1 denies, so the user may consult module 301 but not alter,
    // include or exclude.
    exec(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                        " Excluir) VALUES (%1, 2, 301, 0, 0, 1, 1, 1)")
             .arg(usuario));
    // The guard removes the rights even when the ASSERT in the loop leaves the test early;
    // otherwise later tests would run with a restricted user. It deletes every row the user has in
    // both tables, modules before menus, the reverse of the inserts.
    const auto devolve = qScopeGuard([usuario] {
        exec(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        exec(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    });
    for (const int mapa : {kMapaLocal, kMapaSede}) {
        SCOPED_TRACE(mapa);
        // Both maps run within one test and share its log, so it is emptied to keep one map's
        // messages from being counted against the other.
        messages.clear();
        Documento d(mapa);
        const QList<ReportPage> paginas = d.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 29);
        EXPECT_EQ(texto(paginas[3], "QRLbCod_CIPAGrupo"), QStringLiteral("C18"));
        EXPECT_EQ(paginas[4].ItemsOf(QStringLiteral("QRLbRespNome")).size(), 3);
        // This compares two booleans: the line must be there for the site's map and must be
        // missing for the head office's.
        EXPECT_EQ(paginas[2].FindItem(QStringLiteral("QRLbItem20")) != nullptr, mapa == kMapaLocal);
        EXPECT_EQ(texto(paginas[1], "QRLbPagResponsaveis"), QStringLiteral("Pág. 5"));
        EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRImgLogoCapa")), nullptr);
    }
}

// A map that does not exist: the message, no page.
TEST_F(PPRABase, AMapThatDoesNotExistPrintsNothing)
{
    Documento d(kMapaInexistente);
    // The exception comes out of the first Prepare inside imprime, so the second pass never
    // starts.
    EXPECT_THROW(d.imprime(), AbortException);
    // The whole list is compared, which requires exactly one message and not merely this one among
    // others.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ocorreu um erro ao gerar o relatório.")});
    EXPECT_TRUE(d.composto()->Pages().isEmpty());
    // The dataset must not stay open after the failed run, so the form can be destroyed or asked
    // again from a closed state.
    EXPECT_FALSE(d.dados("CdsPPRA")->Active());
}

// --- The PCMSO base document (rpt_pcmso_base) on the same maps ---------------------------------

class PCMSOBase : public PPRABase {};

// The site's map: eleven pages with their labels, the doctors with their
// council registers and roles, the term and the signatures, the
// coordinator's signature in the footers.
TEST_F(PCMSOBase, TheSitesMapPrintsTheDoctorsAndTheirTerm)
{
    // The package and class names replace the PPRA defaults; the parameters keep the same form and
    // there is no addendum number.
    Documento d(kMapaLocal, "rpt_pcmso_base", "TQRFrm_PCMSOBase");
    ASSERT_TRUE(d.criado());
    EXPECT_EQ(d.composto()->ReportTitle(), QStringLiteral("Vemo® q5 - Programa de Controle Médico de Saúde Ocupacional"));
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 11);
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        QStringList rotulos;
        for (const QString& t : textos(paginas[n - 1]))
            if (t.startsWith(QStringLiteral("Página ")))
                rotulos << t;
        // Comparing the whole list checks the wording and the number of labels together: exactly
        // one from page 3 on and none on the first two pages.
        EXPECT_EQ(rotulos, n >= 3 ? QStringList{QStringLiteral("Página %1 de 11").arg(n)} : QStringList());
        // In this document the image's number equals the page number, with no skipped number as in
        // the PPRA.
        if (n >= 3)
            EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr)
                << "the coordinator's signature";
    }
    EXPECT_EQ(texto(paginas[0], "QRLbAnosVigencia"), QStringLiteral("2024/2025"));
    EXPECT_EQ(texto(paginas[0], "QRLbCliente"), QStringLiteral("Empresa / Sede: ") + QString::fromUtf8(kNomeCliente));
    // The long date writes the day without a leading zero, while the short one on page 3 prints
    // the same date as 01/04/2024. Both come from the PCMSO's own start date and not from the
    // PPRA's.
    EXPECT_EQ(texto(paginas[0], "QRLbLocalData"), QStringLiteral("São Paulo, 1 de Abril de 2024"));
    EXPECT_EQ(texto(paginas[1], "QRLbPagResponsaveis"), QStringLiteral("Pág. 3")) << "eight secondary activities";
    EXPECT_EQ(texto(paginas[2], "QRLbCod_CIPAGrupo"), QStringLiteral("C18"));
    EXPECT_EQ(texto(paginas[2], "QRLbDta_IniPCMSO"), QStringLiteral("01/04/2024"));

    // Page 4: elaborators first, a doctor's title by sex, her CRM and RQE.
    const ReportPage& p4 = paginas[3];
    EXPECT_EQ(texto(p4, "QRLbTitulo15"), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO"));
    // The order is checked here, unlike the PPRA's sorted names: the person who only elaborates
    // comes before the doctor who also coordinates.
    EXPECT_EQ(texto(p4, "QRLbRespNome"), QStringLiteral("Renata Souza Campos / Dra.: Helena Martins Rocha"));
    // Two people but one register: the other elaborator is not a doctor, and her CREA number is
    // not printed in this document.
    EXPECT_EQ(texto(p4, "QRLbRespRegistro"), QStringLiteral("CRM: 123456/SP - RQE: 4321/SP"));
    EXPECT_EQ(texto(p4, "QRLbRespResponsabilidade"),
              QStringLiteral("Elaboração do PCMSO / Elaboração e Coordenação do PCMSO"));
    EXPECT_TRUE(texto(p4, "QRMemoObjetivo").contains(QString::fromUtf8(kNomeCliente) + QStringLiteral(", Local avaliado ")
                                                     + QString::fromUtf8(kNomeLocal)));

    // The term and the signatures: both doctors, the elaborators' sentence.
    EXPECT_EQ(texto(paginas[9], "QRLbTermoNome"), QStringLiteral("Renata Souza Campos / Dra.: Helena Martins Rocha"));
    EXPECT_TRUE(texto(paginas[9], "QRLbFraseTermo").startsWith(QStringLiteral("Médicos(as) do Trabalho, como Elaborador(es)")))
        << "an elaborator alone makes it the elaborators' sentence";
    const ReportPage& p11 = paginas[10];
    // On the signature page the two roles use different labels, and the doctor who has both roles
    // appears under the coordinator's.
    EXPECT_EQ(texto(p11, "QRLbNomeE"), QStringLiteral("Renata Souza Campos"));
    EXPECT_EQ(texto(p11, "QRLbNomeC"), QStringLiteral("Dra.: Helena Martins Rocha"));
    EXPECT_NE(p11.FindItem(QStringLiteral("QRImgAssinaturaC")), nullptr);
    EXPECT_EQ(texto(p11, "QRLbSublocacao"), QStringLiteral("Sublocação: ") + QString::fromUtf8(kNomeLocal));

    const QStringList pdf = d.textoPdf("pcmso_base_local");
    ASSERT_EQ(pdf.size(), 11);
    for (const char* t : {"Dra.: Helena Martins Rocha", "CRM: 123456/SP - RQE: 4321/SP", "Elaboração e Coordenação do PCMSO",
                          "Renata Souza Campos", "2. Objetivo", "DOCUMENTO BASE DO PCMSO"})
        EXPECT_TRUE(pdf[3].contains(QString::fromUtf8(t))) << t << "\n" << pdf[3].toStdString();
    for (const char* t : {"13. Termo de Responsabilidade", "Registro Profissional", "Elaborador(es) do Programa"})
        EXPECT_TRUE(pdf[9].contains(QString::fromUtf8(t))) << t << "\n" << pdf[9].toStdString();
    EXPECT_TRUE(pdf[5].contains(QStringLiteral("TABELA I - ANEXO IV")));
}

// Without a coordinating doctor: the heading without coordination, no
// footer signature; at the head office no site line.
TEST_F(PCMSOBase, WithoutACoordinatorNoFooterSignature)
{
    // The doctor has the same role flags here as on the site's map; the difference is that this
    // map's ID_MedCoord is NULL.
    Documento d(kMapaSede, "rpt_pcmso_base", "TQRFrm_PCMSOBase");
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 11);
    EXPECT_EQ(texto(paginas[3], "QRLbTitulo15"), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PCMSO"));
    for (int n = 3; n <= 11; ++n)
        EXPECT_EQ(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr) << n;
    EXPECT_EQ(texto(paginas[0], "QRLbCliente"), QString::fromUtf8(kNomeCliente));
    EXPECT_EQ(paginas[10].FindItem(QStringLiteral("QRLbSublocacao")), nullptr);
    // A null QString equals an empty one, so this requires some text and not merely that the label
    // exists.
    EXPECT_NE(texto(paginas[2], "QRMemoCNAESec"), QString()) << "the head office lists its secondary activities";
}

// --- The LTCAT base document (rpt_ltcat_base) on the same maps ---------------------------------

class LTCATBase : public PPRABase {};

// The LTCAT has a single evaluator, taken from ID_ProfLTCAT, who supplies the name, title and
// register and whose signature is expected in the footers from page 3. The test follows him from
// the data page to the closing page, together with the companion and the site.
TEST_F(LTCATBase, TheSitesMapPrintsTheEvaluationsResponsible)
{
    Documento d(kMapaLocal, "rpt_ltcat_base", "TQRFrm_LTCATBase");
    ASSERT_TRUE(d.criado());
    EXPECT_EQ(d.composto()->ReportTitle(), QStringLiteral("Vemo® q5 - Laudo Técnico das Condições Ambientais do Trabalho"));
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // The closing page is read as paginas[7] below, so a shorter document has to stop the test
    // here.
    ASSERT_EQ(paginas.size(), 8);
    for (int n = 3; n <= 8; ++n) {
        EXPECT_TRUE(textos(paginas[n - 1]).contains(QStringLiteral("Página %1 de 8").arg(n))) << n;
        EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr) << n;
    }
    EXPECT_EQ(texto(paginas[0], "QRLbDataRealizacao"), QStringLiteral("20/02/2024"));
    EXPECT_EQ(texto(paginas[0], "QRLbLocal"), QStringLiteral("Local Avaliado - Sublocação: ") + QString::fromUtf8(kNomeLocal));
    EXPECT_EQ(texto(paginas[2], "QRLbCapEmpresa"), QStringLiteral("Empresa / Sede"));
    EXPECT_EQ(texto(paginas[2], "QRLbContato"), QStringLiteral("José Almeida Pereira"));
    const ReportPage& p4 = paginas[3];
    EXPECT_EQ(texto(p4, "QRLbProfResp"), QStringLiteral("Carlos Eduardo Prado"));
    EXPECT_EQ(texto(p4, "QRLbProf"), QStringLiteral("Engenheiro de Segurança do Trabalho"));
    // Page 4 writes the register with blanks around the slash, "5061234567 / SP", and page 8
    // writes it without them. Each page is checked for its own form.
    EXPECT_EQ(texto(p4, "QRLbDocumento"), QStringLiteral("CREA: 5061234567 / SP"));
    EXPECT_EQ(texto(p4, "QRLbAcompRespCPF"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(texto(p4, "QRLbPrestCep"), QStringLiteral("04101-000"));
    EXPECT_TRUE(texto(paginas[4], "QRMemoIntroducao").contains(QStringLiteral("Em atenção à solicitação da Unidade")));
    const ReportPage& p8 = paginas[7];
    EXPECT_EQ(texto(p8, "QRLbRegistroResp"), QStringLiteral("CREA: 5061234567/SP"));
    EXPECT_EQ(texto(p8, "QRLbProf2"), QString()) << "not an environmental engineer";
    EXPECT_NE(p8.FindItem(QStringLiteral("QRImgAssinatura8")), nullptr);
    EXPECT_EQ(texto(p8, "QRLbSublocacao"), QStringLiteral("Sublocação: ") + QString::fromUtf8(kNomeLocal));
    // The closing date is written at the site's town, Contagem, unlike the PPRA's and the PCMSO's
    // "São Paulo". The day is that of the LTCAT's survey, 2024-02-20.
    EXPECT_EQ(texto(p8, "QRLbDataLocal"), QStringLiteral("Contagem, 20 de Fevereiro de 2024"));
    const QStringList pdf = d.textoPdf("ltcat_base_local");
    ASSERT_EQ(pdf.size(), 8);
    EXPECT_TRUE(pdf[7].contains(QStringLiteral("9. ENCERRAMENTO")));
    EXPECT_TRUE(pdf[3].contains(QStringLiteral("CREA: 5061234567 / SP")));
}

// A site name of 66 characters: two lines on the cover, on page 3 (the
// document's row under it) and in page 8's "Sublocação:" line, which stays
// inside the page and pushes the lines for handwriting down.
TEST_F(LTCATBase, ALongSiteNameGrowsItsLines)
{
    const QString longo = QStringLiteral("Unidade Industrial de Contagem - Galpão de Fundição e Usinagem Pes");
    // The expected positions below hold for a name that takes exactly two lines, so the length is
    // pinned before the database is touched.
    ASSERT_EQ(longo.size(), 66);
    exec(QStringLiteral("UPDATE Cli_Lotacoes SET Descricao = '%1' WHERE ID_Lotacao = %2").arg(longo).arg(kLocal));
    // The later tests expect the short name, so it has to come back however this test ends. The
    // guard is declared before the document and therefore runs after the form and its package are
    // gone.
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Cli_Lotacoes SET Descricao = '%1' WHERE ID_Lotacao = %2")
                 .arg(QString::fromUtf8(kNomeLocal))
                 .arg(kLocal));
    });
    Documento d(kMapaLocal, "rpt_ltcat_base", "TQRFrm_LTCATBase");
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 8);
    // A missing item gives -1.0 instead of a null access, so the comparison fails with a number
    // and the test goes on.
    const auto topo = [](const ReportPage& p, const char* nome) {
        const PageItem* i = p.FindItem(QLatin1String(nome));
        return i ? i->rect.top() : -1.0;
    };
    // Page 3: the site's document row 42 under the site's top (22 with a short name).
    const double local = topo(paginas[2], "QRLbNome");
    // The distance is measured between two items and not from the top of the page, so a change
    // above them does not affect it.
    EXPECT_DOUBLE_EQ(topo(paginas[2], "QRLbCapLocalDocto") - local, 41);
    // Page 8: the line two lines high, inside the margin, "Nome:" 30 lower than designed.
    const PageItem* sub = paginas[7].FindItem(QStringLiteral("QRLbSublocacao"));
    ASSERT_NE(sub, nullptr);
    // The limit is relative to the left edge of the company's line above: 338.5 units from there.
    // Half a unit of it absorbs rounding.
    EXPECT_LE(sub->rect.right(), paginas[7].FindItem(QStringLiteral("QRLbEmpresaResp"))->rect.left() + 338.5);
    // The wrapped line adds 30 to a designed distance of 90, which gives 120. If the lines below
    // did not move, the second line of the name would be printed over them.
    EXPECT_DOUBLE_EQ(topo(paginas[7], "QRLbCapNomeResp") - topo(paginas[7], "QRLbEmpresaResp"), 120);
    const QString linha = texto(paginas[7], "QRLbSublocacao");
    // The beginning and the end of the name are both required, so text cut off at the right or
    // after the first line would fail.
    EXPECT_TRUE(linha.startsWith(QStringLiteral("Sublocação: Unidade Industrial")) && linha.endsWith(QStringLiteral("Pes")))
        << linha.toStdString();
    // texto puts one separator between two items, so a single " / " means exactly two lines.
    EXPECT_EQ(linha.count(QStringLiteral(" / ")), 1) << "two lines";
}

// A map nobody accompanied: the evaluating professional still prints with
// his register and signature; only the companion's name and CPF stay empty.
TEST_F(LTCATBase, WithoutACompanionTheProfessionalStillPrints)
{
    // The companion is set to NULL in the map itself, and the guard below writes the same person
    // back, since the other LTCAT test expects his name and CPF.
    exec(QStringLiteral("UPDATE Cli_MapRiscos SET ID_AcompLTCAT = NULL WHERE ID_MapRisco = %1").arg(kMapaLocal));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Cli_MapRiscos SET ID_AcompLTCAT = %1 WHERE ID_MapRisco = %2")
                 .arg(kAcompanhante)
                 .arg(kMapaLocal));
    });
    Documento d(kMapaLocal, "rpt_ltcat_base", "TQRFrm_LTCATBase");
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 8);
    // The professional's name, title, register and signature come from his own rows, and these
    // checks make sure that a missing companion does not blank them.
    EXPECT_EQ(texto(paginas[3], "QRLbProfResp"), QStringLiteral("Carlos Eduardo Prado"));
    EXPECT_EQ(texto(paginas[3], "QRLbProf"), QStringLiteral("Engenheiro de Segurança do Trabalho"));
    EXPECT_EQ(texto(paginas[3], "QRLbAcompResp"), QString());
    EXPECT_EQ(texto(paginas[7], "QRLbRegistroResp"), QStringLiteral("CREA: 5061234567/SP"));
    EXPECT_NE(paginas[7].FindItem(QStringLiteral("QRImgAssinatura8")), nullptr);
    const QStringList pdf = d.textoPdf("ltcat_base_sem_acompanhante");
    ASSERT_EQ(pdf.size(), 8);
    EXPECT_TRUE(pdf[3].contains(QStringLiteral("Carlos Eduardo Prado")));
    EXPECT_TRUE(pdf[3].contains(QStringLiteral("CREA: 5061234567 / SP")));
}

// --- The addenda's base documents (rpt_ppra_addendum_base, rpt_pcmso_addendum_base) ---------

class AdendoBase : public PPRABase {
protected:
    // Every text of the document's pages, by the label's name.
    static QString rotulo(const QList<ReportPage>& paginas, int n, const char* nome) { return texto(paginas[n - 1], nome); }
};

// The site's first addendum: four pages with their labels and the
// addendum's title, its number and dates on the cover, the outsourced
// workers alone in the head count (the total from the addendum's count),
// the safety engineer who prepared it, its revision and detail, his
// signature in the footers and on the last page.
TEST_F(AdendoBase, ThePPRAAddendumPrintsItsFourPages)
{
    // The last argument adds the fourth parameter, so the hint reads "1;971010;971050;1;". The map
    // is still needed, because the client, site and programme dates come from it.
    Documento d(kMapaLocal, "rpt_ppra_addendum_base", "TQRFrm_PPRAAdendoBase", 1);
    ASSERT_TRUE(d.criado());
    EXPECT_EQ(d.composto()->ReportTitle(), QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais"));
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 4);
    for (int n = 2; n <= 4; ++n) {
        // The date is that of the PPRA's elaboration, 2024-09-10, and not that of the survey eight
        // days earlier. The dash between the two parts is an en dash and not a hyphen.
        EXPECT_EQ(rotulo(paginas, n, QStringLiteral("QRLbSubtitulo%1").arg(n).toLatin1().constData()),
                  QStringLiteral("Nº ADENDO: 1 – DATA ADENDO: 10/09/2024"))
            << n;
        EXPECT_EQ(rotulo(paginas, n, QStringLiteral("QRLbPagina%1").arg(n).toLatin1().constData()),
                  QStringLiteral("Página %1 de 4").arg(n));
        EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr)
            << "the engineer's signature in the footer of page " << n;
    }
    // Page numbers in the table start at 1. The head count shows a rule: this addendum has 12
    // workers in total, none by sex and 3 outsourced, so the total falls back to the count of 12,
    // the line for men is missing and the outsourced ones are printed apart, not added in.
    const struct {
        int pagina;
        const char* nome;
        QString esperado;
    } casos[] = {
        {1, "QRLbNroAdendo", QStringLiteral("1")},
        {1, "QRLbDtaAdendo", QStringLiteral("10/09/2024")},
        {1, "QRLbDtaIniPrograma", QStringLiteral("15/03/2024")},
        {1, "QRLbDtaFinPrograma", QStringLiteral("14/03/2025")},
        {1, "QRLbCliente", QStringLiteral("Empresa / Sede: ") + QString::fromUtf8(kNomeCliente)},
        {1, "QRLbLocal", QStringLiteral("Local Avaliado - Sublocação: ") + QString::fromUtf8(kNomeLocal)},
        {1, "QRLbLocalData", QStringLiteral("São Paulo, 10 de Setembro de 2024")},
        {2, "QRLbCapEmpresa", QStringLiteral("Empresa / Sede")},
        {2, "QRLbLocalNome", QString::fromUtf8(kNomeLocal)},
        {2, "QRLbTotal", QStringLiteral("Total Próprio: 12")},
        {2, "QRLbCod_CIPAGrupo", QStringLiteral("C18")},
        {2, "QRLbTerceirizados", QStringLiteral("Terceirizados: 3")},
        {2, "QRLbMasculinos", QString()},
        {2, "QRLbTituloHistorico", QStringLiteral("1.4 -  HISTÓRICO")},
        {2, "QRLbHistNroAdendo", QStringLiteral("1")},
        {2, "QRLbHistDtaAdendo", QStringLiteral("10/09/2024")},
        {3, "QRLbTituloResp", QStringLiteral("1.5 -  ASSINATURA DO RESPONSÁVEL PELA ELABORAÇÃO DO ADENDO")},
        {3, "QRLbRespNome", QStringLiteral("Carlos Eduardo Prado")},
        {3, "QRLbRespCargo", QStringLiteral("Engenheiro de Seg. do Trab.")},
        {3, "QRLbRespRegistro", QStringLiteral("CREA: 5061234567/SP")},
        {3, "QRLbRespResponsabilidade", QStringLiteral("Elaboração do Adendo")},
        {3, "QRLbRevisao", QStringLiteral("Inclusão do setor de pintura")},
        {3, "QRMemoDetalhamento", QStringLiteral("Setor de pintura com cabine de exaustão e duas novas funções.")},
        {4, "QRLbTituloAssinaturas", QStringLiteral("3. Assinatura dos Responsáveis")},
        {4, "QRLbNomeE", QStringLiteral("Carlos Eduardo Prado")},
        {4, "QRLbRegistroE", QStringLiteral("CREA: 5061234567/SP")},
        {4, "QRLbResponsabilidadeE", QStringLiteral("Responsável pela Elaboração do Adendo")},
        {4, "QRLbNomeD", QString()},
        {4, "QRLbDataAssinatura", QStringLiteral("São Paulo, 10 de Setembro de 2024")},
        {4, "QRLbSublocacao", QStringLiteral("Sublocação: ") + QString::fromUtf8(kNomeLocal)},
    };
    // The message names the page and the label, since the same label can occur on more than one
    // page and the loop carries on after a failure.
    for (const auto& c : casos)
        EXPECT_EQ(rotulo(paginas, c.pagina, c.nome), c.esperado) << c.pagina << " " << c.nome;
    EXPECT_NE(paginas[3].FindItem(QStringLiteral("QRImgAssinaturaE")), nullptr);
    // The CIPA group's NR-5 sizing, as the base document prints it.
    QStringList efetivos, suplentes;
    for (int i = 1; i <= 14; ++i) {
        efetivos << rotulo(paginas, 2, QStringLiteral("QRLbCIPAEfetivos%1").arg(i).toLatin1().constData());
        suplentes << rotulo(paginas, 2, QStringLiteral("QRLbCIPASuplentes%1").arg(i).toLatin1().constData());
    }
    EXPECT_EQ(efetivos.join(u' '), QStringLiteral("0 1 2 3 3 4 4 5 6 8 10 12 15 2"));
    EXPECT_EQ(suplentes.join(u' '), QStringLiteral("0 1 1 2 3 3 4 4 5 6 8 9 12 2"));
    // This differs from the base document, where the site's map prints no secondary activity on
    // page 4.
    EXPECT_TRUE(rotulo(paginas, 2, "QRMemoCNAESec").contains(QStringLiteral("2539001")))
        << "the site's map of the principal CNAE lists the secondary activities";

    const QStringList pdf = d.textoPdf("ppra_adendo_base");
    ASSERT_EQ(pdf.size(), 4);
    const auto contem = [&](int n, const QString& t) {
        EXPECT_TRUE(pdf[n - 1].contains(t)) << "page " << n << ": " << t.toStdString() << "\n" << pdf[n - 1].toStdString();
    };
    for (const char* t : {"ADENDO", "PPRA", "PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS DOCUMENTO BASE", "Número do Adendo",
                          "Data do Adendo", "Data Início do PPRA", "Data Final do PPRA", "ELABORAÇÃO"})
        contem(1, QString::fromUtf8(t));
    // The label holds two blanks, "1.4 -  HISTÓRICO", while the PDF text is expected with one,
    // because textoPdf folds blanks. The two spellings have to stay different.
    for (const char* t : {"PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS", "Nº ADENDO: 1 – DATA ADENDO: 10/09/2024",
                          "1.3 - QUADRO DE FUNCIONÁRIOS", "Total Próprio: 12", "Terceirizados: 3", "1.4 - HISTÓRICO",
                          "Página 2 de 4"})
        contem(2, QString::fromUtf8(t));
    contem(3, QStringLiteral("2. OBJETIVO DO ADENDO"));
    // The objective is put together from a fixed sentence, the client and the site. The folded
    // text lets it be compared whole although it runs over several lines.
    contem(3, QStringLiteral("O objetivo deste ADENDO é de informar as modificações sofridas na estrutura organizacional "
                             "da empresa Sede: ")
                  + QString::fromUtf8(kNomeCliente) + QStringLiteral(", Local Avaliado: ") + QString::fromUtf8(kNomeLocal)
                  + QStringLiteral(", atualizando assim o seu PPRA em vigência."));
    for (const char* t : {"1.5 - ASSINATURA DO RESPONSÁVEL PELA ELABORAÇÃO DO ADENDO", "2.1 - REVISÃO",
                          "2.2 - DETALHAMENTO DA REVISÃO", "Setor de pintura com cabine de exaustão"})
        contem(3, QString::fromUtf8(t));
    for (const char* t : {"3. Assinatura dos Responsáveis", "Responsável pela Elaboração do Adendo", "DECLARAÇÃO",
                          "Página 4 de 4"})
        contem(4, QString::fromUtf8(t));
}

// Without head count the block goes and the next sections move up
// (AlterarTexto); an addendum without details prints an empty detail; one
// that is not the map's prints its pages with empty values; the head office
// prints "Sede" and the total of both sexes.
TEST_F(AdendoBase, ThePPRAAddendumsHeadCountAndNumbering)
{
    {
        // Addendum 2 has zero in all four counts, which is what removes the block of workers.
        Documento d(kMapaLocal, "rpt_ppra_addendum_base", "TQRFrm_PPRAAdendoBase", 2);
        const QList<ReportPage> paginas = d.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 4);
        EXPECT_EQ(paginas[1].FindItem(QStringLiteral("QRLbTituloQuadro")), nullptr) << "no head-count block";
        EXPECT_EQ(rotulo(paginas, 2, "QRLbTotal"), QString());
        // With section 1.3 gone, the history moves from 1.4 to 1.3 and the responsible from 1.5 to
        // 1.4. The numbers are therefore worked out when printing and must not leave a gap.
        EXPECT_EQ(rotulo(paginas, 2, "QRLbTituloHistorico"), QStringLiteral("1.3 -  HISTÓRICO"));
        EXPECT_EQ(rotulo(paginas, 3, "QRLbTituloResp"),
                  QStringLiteral("1.4 -  ASSINATURA DO RESPONSÁVEL PELA ELABORAÇÃO DO ADENDO"));
        EXPECT_EQ(rotulo(paginas, 3, "QRLbRespNome"), QStringLiteral("Renata Souza Campos"));
        // This addendum has no row in Cli_MRAdendosAd; the document still has to print its page.
        EXPECT_EQ(rotulo(paginas, 3, "QRMemoDetalhamento"), QString());
    }
    {
        Documento d(kMapaSede, "rpt_ppra_addendum_base", "TQRFrm_PPRAAdendoBase", 1);
        const QList<ReportPage> paginas = d.imprime();
        ASSERT_EQ(paginas.size(), 4);
        EXPECT_EQ(rotulo(paginas, 1, "QRLbCliente"), QString::fromUtf8(kNomeCliente));
        EXPECT_EQ(rotulo(paginas, 2, "QRLbCapEmpresa"), QStringLiteral("Sede"));
        // When the counts by sex are filled in they win: 5 + 7 gives 12, and the 30 in
        // Qtde_FuncLev is ignored. On the site's first addendum both are zero and the stored count
        // is used, which happens to be 12 as well.
        EXPECT_EQ(rotulo(paginas, 2, "QRLbTotal"), QStringLiteral("Total Próprio: 12")) << "5 + 7, not the count of 30";
        EXPECT_EQ(rotulo(paginas, 2, "QRLbMasculinos"), QStringLiteral("Masculinos: 5"));
        // A zero is printed as long as the block itself is there, in contrast with addendum 2 of
        // the site, where the whole block goes.
        EXPECT_EQ(rotulo(paginas, 2, "QRLbTerceirizados"), QStringLiteral("Terceirizados: 0"));
        EXPECT_EQ(rotulo(paginas, 2, "QRMemoCNAESec"), QString())
            << "the head office's addendum never lists the secondary activities";
        EXPECT_EQ(paginas[3].FindItem(QStringLiteral("QRLbSublocacao")), nullptr);
    }
    {
        // The site's map has addenda 1 and 2 only. Unlike a map that does not exist, an unknown
        // addendum raises no message and no exception: the four pages come out with the addendum's
        // fields blank.
        Documento d(kMapaLocal, "rpt_ppra_addendum_base", "TQRFrm_PPRAAdendoBase", 9);
        const QList<ReportPage> paginas = d.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 4);
        EXPECT_EQ(rotulo(paginas, 1, "QRLbNroAdendo"), QString());
        EXPECT_EQ(rotulo(paginas, 2, "QRLbSubtitulo2"), QString());
        EXPECT_EQ(paginas[1].FindItem(QStringLiteral("QRLbCIPAEfetivos1")), nullptr) << "no group, no sizing table";
        EXPECT_EQ(rotulo(paginas, 3, "QRLbRespNome"), QString());
    }
}

// The PCMSO's addendum: the map's doctors (elaborators first), the
// coordinator's heading, the first doctor's signature in the footers, the
// map's head count by sex, the revision and its detail.
TEST_F(AdendoBase, ThePCMSOAddendumPrintsTheMapsDoctors)
{
    // This takes the same map and addendum as the PPRA's test, so the two documents can be
    // compared: each uses its own date, people and note from the same rows.
    Documento d(kMapaLocal, "rpt_pcmso_addendum_base", "TQRFrm_PCMSOAdendoBase", 1);
    ASSERT_TRUE(d.criado());
    EXPECT_EQ(d.composto()->ReportTitle(), QStringLiteral("Vemo® q5 - Programa de Controle Médico de Saúde Ocupacional"));
    const QList<ReportPage> paginas = d.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 4);
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(rotulo(paginas, n, QStringLiteral("QRLbSubtitulo%1").arg(n).toLatin1().constData()),
                  QStringLiteral("Nº ADENDO: 1 – DATA ADENDO: 12/09/2024"));
        EXPECT_NE(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr) << n;
    }
    // The head count is the map's, 120 + 28 = 148, not the addendum's 12. The date is the PCMSO's
    // elaboration date, two days after the PPRA's, and the detail comes from Obs_PCMSO. The doctor
    // who coordinates signs under QRLbNomeD here, while the base document uses QRLbNomeC.
    const struct {
        int pagina;
        const char* nome;
        QString esperado;
    } casos[] = {
        {1, "QRLbDtaIniPrograma", QStringLiteral("01/04/2024")},
        {1, "QRLbLocalData", QStringLiteral("São Paulo, 12 de Setembro de 2024")},
        {2, "QRLbMasculinos", QStringLiteral("Masculinos: 120")},
        {2, "QRLbFemininos", QStringLiteral("Femininos: 28")},
        {2, "QRLbTotal", QStringLiteral("Total Próprio: 148")},
        {2, "QRLbTituloHistorico", QStringLiteral("1.4 - VIGÊNCIA")},
        {2, "QRLbHistDtaFin", QStringLiteral("31/03/2025")},
        {3, "QRLbTituloResp", QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO")},
        {3, "QRLbRespNome", QStringLiteral("Renata Souza Campos / Dra.: Helena Martins Rocha")},
        {3, "QRLbRespResponsabilidade", QStringLiteral("Elaboração do PCMSO / Elaboração e Coordenação do PCMSO")},
        {3, "QRLbRevisao", QStringLiteral("Inclusão do setor de pintura")},
        {3, "QRMemoDetalhamento", QStringLiteral("Audiometria semestral para os pintores.")},
        {4, "QRLbTituloAssinaturas", QStringLiteral("14. Assinatura dos Responsáveis")},
        {4, "QRLbNomeE", QStringLiteral("Renata Souza Campos")},
        {4, "QRLbNomeD", QStringLiteral("Dra.: Helena Martins Rocha")},
        {4, "QRLbRegistroD", QStringLiteral("CRM: 123456/SP - RQE: 4321/SP")},
        {4, "QRLbDataAssinatura", QStringLiteral("São Paulo, 12 de Setembro de 2024")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(rotulo(paginas, c.pagina, c.nome), c.esperado) << c.pagina << " " << c.nome;
    EXPECT_EQ(paginas[3].FindItem(QStringLiteral("QRLbSublocacao")), nullptr) << "the PCMSO's declaration names no site";
    // Section 1.4 shows the programme's validity in this document and not the addendum's history,
    // so the history's number label has to be missing.
    EXPECT_EQ(paginas[1].FindItem(QStringLiteral("QRLbHistNroAdendo")), nullptr);

    const QStringList pdf = d.textoPdf("pcmso_adendo_base");
    ASSERT_EQ(pdf.size(), 4);
    for (const char* t : {"PCMSO", "PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL", "ADENDO", "Data Início do PCMSO"})
        EXPECT_TRUE(pdf[0].contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(pdf[2].contains(QStringLiteral(", atualizando assim o seu PCMSO em vigência."))) << pdf[2].toStdString();
    EXPECT_TRUE(pdf[3].contains(QStringLiteral("Página 4 de 4")));
}

// Without a coordinating doctor no footer signature, though the doctors
// allow theirs; an addendum without its details row prints its number and
// revision all the same (only the details stay empty).
TEST_F(AdendoBase, ThePCMSOAddendumWithoutCoordinatorOrDetails)
{
    {
        // This map has no coordinator in ID_MedCoord, although its doctor is marked as
        // coordinating and her signature is allowed. The heading and the footers must follow the
        // map's column.
        Documento d(kMapaSede, "rpt_pcmso_addendum_base", "TQRFrm_PCMSOAdendoBase", 1);
        const QList<ReportPage> paginas = d.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 4);
        for (int n = 2; n <= 4; ++n)
            EXPECT_EQ(paginas[n - 1].FindItem(QStringLiteral("QRImgAssinatura%1").arg(n)), nullptr) << n;
        EXPECT_EQ(rotulo(paginas, 3, "QRLbTituloResp"), QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO DO PCMSO"));
        // The details row exists for this addendum, but its PCMSO note is NULL.
        EXPECT_EQ(rotulo(paginas, 3, "QRMemoDetalhamento"), QString());
    }
    {
        // Here the details row is missing altogether and the PCMSO date is NULL too. The number
        // and the revision are stored with the addendum itself, so they must still be printed.
        Documento d(kMapaLocal, "rpt_pcmso_addendum_base", "TQRFrm_PCMSOAdendoBase", 2);
        const QList<ReportPage> paginas = d.imprime();
        ASSERT_EQ(paginas.size(), 4);
        EXPECT_EQ(rotulo(paginas, 1, "QRLbNroAdendo"), QStringLiteral("2"));
        EXPECT_EQ(rotulo(paginas, 3, "QRLbRevisao"), QStringLiteral("Troca de prensas"));
        EXPECT_EQ(rotulo(paginas, 3, "QRMemoDetalhamento"), QString());
        const QStringList pdf = d.textoPdf("pcmso_adendo_sem_detalhe");
        ASSERT_EQ(pdf.size(), 4);
        // The revision is looked for in the PDF too, so that it is known to reach the printed page
        // when the detail under it is empty.
        EXPECT_TRUE(pdf[2].contains(QStringLiteral("Troca de prensas"))) << pdf[2].toStdString();
    }
}
