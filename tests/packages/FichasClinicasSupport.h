#pragma once
// The clinical form packages on the real application server: a small clinic
// (provider company 1, an examining physician with a scanned signature, a
// technical responsible, a client with a work site, a woman and a man
// employed there, a physical-exam and a record questionnaire), the packages
// loaded from the build's Packages folder as the host loads them, and the
// texts of the pages they print.

#include "PackageTestSupport.h"

#include "core/UConversoes.h"
#include "core/UPacotes.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/ui/FormBase.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/PdfTexts.h"
#include "support/TestServer.h"
#include "support/TextoInteiro.h"

#include <QDir>
#include <QSqlError>
#include <QWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace fichas {

inline void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

inline QString binDir()
{
    return QStringLiteral(VEMO_BIN_DIR);
}

inline QString pacote(const char* nome)
{
    return binDir() + QStringLiteral("Packages/") + vemo::PackageFileName(QLatin1String(nome) + QStringLiteral(".bpl"));
}

constexpr int kMedico = 5301;
constexpr int kRespTecnico = 5302;
constexpr int kCliente = 5310;
constexpr int kLocal = 5320;
constexpr int kAmbiente = 5321;
constexpr int kCargo = 5330;
constexpr int kMulher = 5340;
constexpr int kHomem = 5341;
constexpr int kAtendMulher = 5350; // at the work site, with answers
constexpr int kAtendHomem = 5351;  // at the head office, without answers
constexpr int kAtendAntes = 5348;   // the woman's earlier attendance
constexpr int kAtendDepois = 5352;  // and a later one
constexpr int kProntMulher = 5380;
constexpr int kProntHomem = 5381;   // a record without answers
constexpr int kMapRisco = 5370;
constexpr int kAgendamento = 5360;

// With VEMO_CAPTURAS set (a folder): a picture of the window, shown at
// 1366 x 768, as <nome>.png.
inline void captura(QWidget* janela, const char* nome)
{
    const QByteArray pasta = qgetenv("VEMO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    janela->resize(1366, 768);
    janela->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    janela->grab().save(QString::fromLocal8Bit(pasta) + QLatin1Char('/') + QLatin1String(nome) + ".png");
    janela->hide();
}

// With VEMO_CAPTURAS set: the report as <nome>.pdf.
inline void capturaPdf(vemo::Report& relatorio, const char* nome)
{
    const QByteArray pasta = qgetenv("VEMO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    vemo::ExportPDF(relatorio, QString::fromLocal8Bit(pasta) + QLatin1Char('/') + QLatin1String(nome) + ".pdf");
}

// The package launched as the attendance launches it (prepare, then
// preview, from the build's folder): the pages the preview shows, its
// picture as <nome>.png with VEMO_CAPTURAS.
inline QList<vemo::ReportPage> previewPacote(const char* arquivo, const char* classe, const QString& parametros,
                                             const char* nome)
{
    const QString saved = vemo::mainWindowState().FrmPrincipal.Hint;
    vemo::mainWindowState().FrmPrincipal.Hint = binDir();
    QList<vemo::ReportPage> paginas;
    packagetest::ModalLog modal([&](QDialog* d) {
        if (auto* p = qobject_cast<vemo::ReportPreview*>(d)) {
            paginas = p->Pages();
            captura(p, nome);
        }
        return vemo::mrOk;
    });
    vemo::pExecutaPacote(QLatin1String(arquivo) + QStringLiteral(".bpl"), QLatin1String(classe),
                         QStringLiteral("QuickRep1"), parametros, vemo::mpPreparaPreview, 0);
    vemo::mainWindowState().FrmPrincipal.Hint = saved;
    return paginas;
}

// The texts a page prints for a control, lines joined by " / ".
inline QString texto(const vemo::ReportPage& p, const char* nome)
{
    QStringList t;
    for (const vemo::PageItem* i : p.ItemsOf(QLatin1String(nome)))
        t << i->text;
    return t.join(QStringLiteral(" / "));
}

// The report's text as exported to PDF, pages joined.
inline QString textoPdf(vemo::Report& relatorio)
{
    QTemporaryDir pasta;
    vemo::ExportPDF(relatorio, pasta.path() + QStringLiteral("/ficha.pdf"));
    return PaginasPdf(pasta.path() + QStringLiteral("/ficha.pdf")).join(u' ');
}

// While alive: the man's attendance without environment and position, the
// appointment without a risk map.
struct SemAmbienteCargoMapa {
    SemAmbienteCargoMapa();
    ~SemAmbienteCargoMapa();
};

// While alive: the technical responsible's name is as long as a name is kept
// (100 characters, in capitals as registrations often are).
struct RespTecnicoLongo {
    static QString nome()
    {
        return QStringLiteral("MAXIMILIANA WANDERLÉIA BRANDÃO GUIMARÃES FIGUEIREDO VASCONCELOS ALBUQUERQUE MONTENEGRO "
                              "CAVALCANTI MW")
            .left(100);
    }
    // The line the forms print for him.
    static QString linha()
    {
        return QStringLiteral("Responsável Técnico - Médico(a) do Trabalho: Dr(a). ") + nome()
               + QStringLiteral(" - CRM: 54321/SP - RQE: 777/SP");
    }
    RespTecnicoLongo()
    {
        exec(QStringLiteral("UPDATE Pessoas SET Nome = '%1' WHERE ID_Pessoa = %2").arg(nome()).arg(kRespTecnico));
    }
    ~RespTecnicoLongo()
    {
        exec(QStringLiteral("UPDATE Pessoas SET Nome = 'Rui Costa' WHERE ID_Pessoa = %1").arg(kRespTecnico));
    }
};

// A long note: n sentences, each with its number in three digits after the
// first word ("Evolução 007 sem ..."), the numbers being what the suites
// look for in the PDF's text.
inline QStringList frasesNumeradas(const QString& palavra, const QString& resto, int n)
{
    QStringList frases;
    for (int i = 1; i <= n; ++i)
        frases << palavra + QStringLiteral(" %1 ").arg(i, 3, 10, QLatin1Char('0')) + resto;
    return frases;
}

// The numbers of the sentences whose start the text does not hold exactly
// once.
inline QList<int> frasesNaoUnicas(const QString& texto, const QString& palavra, int n)
{
    QList<int> erradas;
    for (int i = 1; i <= n; ++i)
        if (texto.count(palavra + QStringLiteral(" %1 ").arg(i, 3, 10, QLatin1Char('0'))) != 1)
            erradas << i;
    return erradas;
}

// The technical responsible's line prints whole in the footer of every page.
inline void confereRespTecnico(const QList<vemo::ReportPage>& paginas)
{
    ASSERT_FALSE(paginas.isEmpty());
    for (const vemo::ReportPage& p : paginas) {
        SCOPED_TRACE(p.number);
        confereTextoInteiro({p}, QStringLiteral("QRRichRespTecnico"), RespTecnicoLongo::linha());
    }
}

class FichasServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        // The fixture's rows, once for the program's database.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        const QString png = QString::fromLatin1(vemo::test::JpegBytes(60, 20).toHex());
        exec("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1");
        for (const auto& [id, nome, crm, rqe, ass] :
             {std::tuple{kMedico, "Helena Martins", "12345", "", 0}, std::tuple{kRespTecnico, "Rui Costa", "54321", "777", 0}}) {
            exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (%1, '%2', 1, 0)")
                     .arg(id)
                     .arg(QString::fromUtf8(nome)));
            exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM, Med_NroRegistro, "
                                "UF_NroRegistro, Assinatura, Img_Assinatura) VALUES (%1, 0, '%2', 'SP', NULLIF('%3', ''), "
                                "'SP', %4, decode('%5', 'hex'))")
                     .arg(id)
                     .arg(QLatin1String(crm))
                     .arg(QLatin1String(rqe))
                     .arg(ass)
                     .arg(png));
        }
        exec("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao, Sexo) VALUES (91, 'Cabeça e Pescoço', 2), "
             "(92, 'Tórax', 2), (93, 'Próstata', 0), (94, 'Ginecológico', 1)");
        exec("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao, Sexo, RespostaSim, RespostaNao) VALUES "
             "(901, 'Dor de cabeça frequente?', 2, NULL, NULL), (902, 'Usa óculos?', 2, 'Usa', 'Não usa'), "
             "(903, 'Zumbido?', 2, NULL, NULL), (904, 'Falta de ar?', 2, NULL, NULL), (905, 'Tosse?', 2, NULL, NULL), "
             "(906, 'Exame de próstata?', 0, NULL, NULL), (907, 'Preventivo em dia?', 1, NULL, NULL)");
        exec("INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao) VALUES (61, 'Ficha física da clínica'), (62, 'Prontuário da clínica')");
        for (const int cfg : {61, 62}) {
            exec(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (%1, 91, 1), "
                                "(%1, 92, 2), (%1, 93, 3), (%1, 94, 4)")
                     .arg(cfg));
            exec(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Posicao) VALUES "
                                "(%1, 91, 901, 1), (%1, 91, 902, 2), (%1, 91, 903, 3), (%1, 92, 904, 1), "
                                "(%1, 92, 905, 2), (%1, 93, 906, 1), (%1, 94, 907, 1)")
                     .arg(cfg));
        }
        exec(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, ID_RespTecnico, ID_AnamExFisico, ID_AnamProntuario) "
                            "VALUES (1, %1, 61, 62) ON CONFLICT (ID_Empresa) DO UPDATE SET ID_RespTecnico = %1, "
                            "ID_AnamExFisico = 61, ID_AnamProntuario = 62")
                 .arg(kRespTecnico));
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, "
                            "End_Nro, Complemento, Bairro, Cep, UF, Cliente, Status) VALUES (%1, 'Fundição Atlas Ltda', "
                            "'Atlas', 1, '11222333000181', 'Rua', 'das Forjas', '100', '', 'Centro', '01001000', 'SP', 1, 0)")
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Ass_MedExam) VALUES (%1, 0)").arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb, "
                            "Status) VALUES (%1, %3, 1, 1, 'Filial Guarulhos', 'F-01', 0), (%2, %3, 2, 1, 'Moldagem', "
                            "'AMB-07', 0)")
                 .arg(kLocal)
                 .arg(kAmbiente)
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro, "
                            "Complemento, Bairro, Cep, UF) VALUES (%1, 1, '11222333000262', 'Av.', 'Industrial', '2000', "
                            "'Galpão 3', 'Cumbica', '07180000', 'SP')")
                 .arg(kLocal));
        exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES "
                            "(%1, %2, 'Moldador', 'CG-07', 0)")
                 .arg(kCargo)
                 .arg(kCliente));
        for (const auto& [id, nome, sexo, cpf] : {std::tuple{kMulher, "Rita Moldadora", 1, "12345678909"},
                                                  std::tuple{kHomem, "Otto Fundidor", 0, "98765432100"}}) {
            exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) "
                                "VALUES (%1, '%2', 0, '%3', '12.345.678-9', 1, 0)")
                     .arg(id)
                     .arg(QString::fromUtf8(nome))
                     .arg(QLatin1String(cpf)));
            exec(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1990-03-04', %2)")
                     .arg(id)
                     .arg(sexo));
            exec(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) VALUES (%1, 5)").arg(id));
            exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, "
                                "Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', 1, 0, 0)")
                     .arg(kCliente)
                     .arg(id)
                     .arg(id % 100)
                     .arg(QString::fromUtf8(nome)));
        }
        for (const auto& [id, func, local] :
             {std::tuple{kAtendMulher, kMulher, kLocal}, std::tuple{kAtendHomem, kHomem, 0},
              std::tuple{kAtendAntes, kMulher, kLocal}, std::tuple{kAtendDepois, kMulher, kLocal}})
            exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, "
                                "Tipo_Exame, ID_Medico, ID_RespTecnico, ID_Local, ID_Lotacao, ID_Cargo, Dta_Atestado) "
                                "VALUES (%1, 1, %2, %3, 3, %4, %5, %6, %7, %8, '2024-05-10')")
                     .arg(id)
                     .arg(kCliente)
                     .arg(func)
                     .arg(kMedico)
                     .arg(kRespTecnico)
                     .arg(local)
                     .arg(kAmbiente)
                     .arg(kCargo));
        exec(QStringLiteral("INSERT INTO Atend_ExFisico (ID_Atendimento, PAS, PAD, Class_PA, Freq_Cardiaca, Freq_Resp, "
                            "Temperatura, Peso, Altura, IMC, Class_IMC, Biotipo, Class_DCV, Fumante, Temp_Fumante, "
                            "Freq_Fumante, Dta_DUM) VALUES (%1, 120, 80, 3, 72, 16, 36.5, 70.5, 1.68, 24.98, 2, 2, 1, 0, "
                            "'5 anos', '10/dia', '2024-04-20'), (%2, 130, 85, 4, 80, 18, 36.8, 82, 1.80, 25.31, 3, 1, 2, "
                            "1, NULL, NULL, NULL)")
                 .arg(kAtendMulher)
                 .arg(kAtendHomem));
        exec(QStringLiteral("INSERT INTO Atend_ExFisAnam (ID_Atendimento, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup, "
                            "Pos_Perg) VALUES (%1, 91, 901, 0, 1, 1), (%1, 91, 902, 1, 1, 2), (%1, 92, 904, 1, 2, 1)")
                 .arg(kAtendMulher));
        exec(QStringLiteral("INSERT INTO Atend_ExFisObs (ID_Atendimento, ID_PergGrupo, ID_Pergunta, Obs) VALUES "
                            "(%1, 91, 901, 'Enxaqueca')")
                 .arg(kAtendMulher));
        exec(QStringLiteral("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario, ID_Atendimento, "
                            "Empresa1, Cargo1, Tempo1, UsoEPI1, Empresa2, Cargo2, Tempo2, UsoEPI2) VALUES "
                            "(%1, %3, %4, %6, 'Metalúrgica Beta', 'Soldadora', '2a', 0, '', 'Auxiliar', '1a', 1), "
                            "(%2, %3, %5, %7, NULL, NULL, NULL, 1, NULL, NULL, NULL, 1)")
                 .arg(kProntMulher)
                 .arg(kProntHomem)
                 .arg(kCliente)
                 .arg(kMulher)
                 .arg(kHomem)
                 .arg(kAtendAntes)
                 .arg(kAtendHomem));
        exec(QStringLiteral("INSERT INTO Pront_Anamnese (ID_Prontuario, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup, "
                            "Pos_Perg) VALUES (%1, 91, 901, 0, 1, 1), (%1, 91, 902, 1, 1, 2), (%1, 91, 903, 2, 1, 3), "
                            "(%1, 92, 904, 1, 2, 1), (%1, 92, 905, 0, 2, 2)")
                 .arg(kProntMulher));
        exec(QStringLiteral("INSERT INTO Pront_AnamObs (ID_Prontuario, ID_PergGrupo, ID_Pergunta, Obs) VALUES "
                            "(%1, 91, 902, 'Lentes de contato')")
                 .arg(kProntMulher));
        exec(QStringLiteral("INSERT INTO Pront_Evolucao (ID_Prontuario, ID_Atendimento, Obs) VALUES "
                            "(%1, %2, 'Primeira consulta sem queixas.'), (%1, %3, 'Refere cefaleia.'), "
                            "(%1, %4, 'Consulta seguinte.')")
                 .arg(kProntMulher)
                 .arg(kAtendAntes)
                 .arg(kAtendMulher)
                 .arg(kAtendDepois));
        exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_Empresa, ID_MedCoord) "
                            "VALUES (%1, %2, 0, 1, %3)")
                 .arg(kMapRisco)
                 .arg(kCliente)
                 .arg(kMedico));
        exec(QStringLiteral("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario, "
                            "ID_MapRisco, ID_Local, ID_Lotacao, ID_Cargo, ID_Medico, Dta_Agendamento, Tipo_Exame) VALUES "
                            "(%1, 1, %2, %3, %4, 0, %5, %6, %7, '2024-06-03', 2)")
                 .arg(kAgendamento)
                 .arg(kCliente)
                 .arg(kHomem)
                 .arg(kMapRisco)
                 .arg(kAmbiente)
                 .arg(kCargo)
                 .arg(kMedico));
    }

    void SetUp() override
    {
        m_savedAppPath = vemo::packs::gsAppPath;
        vemo::packs::gsAppPath = folder.path() + "/";
        const auto& server = vemo::testing::TestServer::shared();
        vemo::ClientDataSet file;
        file.AddField("HostPack", vemo::FieldType::String, 60);
        file.AddField("PortPack", vemo::FieldType::String, 60);
        file.CreateDataSet();
        file.AppendRecord({server.host(), QString::number(server.port())});
        file.SaveToFile(vemo::packs::gsAppPath + QStringLiteral("Client.Connection"));
    }
    void TearDown() override { vemo::packs::gsAppPath = m_savedAppPath; }

    // A form of the package, created by its class name as the host does.
    struct Ficha {
        std::unique_ptr<vemo::LoadedPackage> pacote;
        std::unique_ptr<vemo::FormBase> form;
        vemo::Report* relatorio = nullptr;

        Ficha(const char* arquivo, const char* classe, int variante, const QString& parametros)
        {
            pacote = std::make_unique<vemo::LoadedPackage>(fichas::pacote(arquivo));
            form = vemo::CreateClass(QLatin1String(classe));
            if (!form)
                return;
            relatorio = form->findChild<vemo::Report*>(QStringLiteral("QuickRep1"));
            vemo::SetTag(form.get(), variante);
            vemo::SetHint(form.get(), parametros);
        }
        ~Ficha()
        {
            form.reset(); // the form before its package
            vemo::packs::DM1 = nullptr;
        }
        vemo::ClientDataSet* dataset(const char* nome) const
        {
            return form->findChild<vemo::ClientDataSet*>(QLatin1String(nome));
        }
        // A report that stopped (its loading failed and said why) shows
        // nothing: no pages.
        QList<vemo::ReportPage> imprime()
        {
            try {
                relatorio->Prepare();
            } catch (const vemo::AbortException&) {
                return {};
            }
            return relatorio->Pages();
        }
    };

    QTemporaryDir folder;
    vemo::testing::MessageLog messages;

private:
    QString m_savedAppPath;
};

inline SemAmbienteCargoMapa::SemAmbienteCargoMapa()
{
    exec(QStringLiteral("UPDATE Atendimentos SET ID_Lotacao = NULL, ID_Cargo = NULL WHERE ID_Atendimento = %1")
             .arg(kAtendHomem));
    exec(QStringLiteral("UPDATE Agendamento SET ID_MapRisco = NULL WHERE ID_Agendamento = %1").arg(kAgendamento));
}

inline SemAmbienteCargoMapa::~SemAmbienteCargoMapa()
{
    exec(QStringLiteral("UPDATE Atendimentos SET ID_Lotacao = %1, ID_Cargo = %2 WHERE ID_Atendimento = %3")
             .arg(kAmbiente)
             .arg(kCargo)
             .arg(kAtendHomem));
    exec(QStringLiteral("UPDATE Agendamento SET ID_MapRisco = %1 WHERE ID_Agendamento = %2").arg(kMapRisco).arg(kAgendamento));
}

} // namespace fichas
