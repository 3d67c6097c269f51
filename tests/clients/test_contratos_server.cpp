// A client's contracts against a real server: every row of a contract
// answers to the contracts' right (resource 3 "Contrato" of the client
// module) on the server; the last charge is written with the contract's save
// or not at all; the attached documents keep their rows and files when
// deleted, and their uploads keep to the kinds and the size allowed.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_ContrItens.h"
#include "clients/UCliServidor.h"
#include "clients/UContratosRegras.h"
#include "clients/UDoctos_Anexo.h"
#include "core/UFuncoes.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::clients;

namespace {

constexpr int kCliente = 990301;
constexpr int kContrato = 990311;

class Contratos : public CadastrosServidor {
protected:
    // Shows the dialog modally and hands it to fn while it is shown; a dialog
    // fn leaves open is cancelled, its changes discarded.
    template <class F, class Fn>
    void mostra(F& form, Fn fn)
    {
        ModalScope modal([&](QDialog* d) {
            if (d != &form)
                return int(mrCancel);
            fn(form);
            if (form.isVisible()) {
                log.answer(mbYes);
                form.Painel.BtnCancelar->click();
            }
            return form.result();
        });
        ShowModal(&form);
    }

    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpaDireitos();
        for (const char* t : {"Cli_ContrItens", "Cli_ContrObs", "Cli_ContrTabDesc"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Contrato = %2").arg(QString::fromLatin1(t)).arg(kContrato));
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Controle WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Fundição Contrato Ltda', '11222333000181', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Dia_Fechamento) VALUES (%1, 31)").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                           " ID_EmpServMed, ID_EmpServMT, Status, Vlr_ServMed) VALUES (%1, %1, %2, 0, 1, 1, 1, 0, 30)")
                .arg(kContrato)
                .arg(kCliente));
    }

    void TearDown() override
    {
        limpaDireitos();
        CadastrosServidor::TearDown();
    }

    static void limpaDireitos()
    {
        const int u = vemo::testing::TestServer::testUserId();
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(u));
    }

    // The suite's user with the client module's every right and, for
    // resource 3 "Contrato", the row given (recursoAlterar -1: no row for it,
    // only one for another resource of the module).
    void direitos(int recursoAlterar)
    {
        limpaDireitos();
        const int u = vemo::testing::TestServer::testUserId();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 24, 0, 0, 0, 0, 0)")
                .arg(u));
        const int recurso = recursoAlterar < 0 ? 1 : 3;
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir) VALUES (%1, 1, 24, %2, 0, 0, %3, 0, 0)")
                .arg(u)
                .arg(recurso)
                .arg(qMax(recursoAlterar, 0)));
        reconecta();
    }
};

// --- Rights -------------------------------------------------------------------------------------

TEST_F(Contratos, EveryRowOfAContractAnswersToTheContractsResourceOnTheServer)
{
    const QString semDireito = fMsgSemPermissao();
    struct Caso {
        int recursoAlterar; // the resource row's edit flag (0 grants), -1 no row for the resource
        bool aceito;
    };
    for (const Caso c : {Caso{1, false}, Caso{-1, false}, Caso{0, true}}) {
        // The rows are read with every right, then written under the case's.
        limpaDireitos();
        reconecta();
        const std::string caso = "Alterar " + std::to_string(c.recursoAlterar);
        // An item, the observation and a discount row of the contract.
        ClientDataSet itens, obs, tabela;
        itens.setObjectName(QStringLiteral("itens"));
        obs.setObjectName(QStringLiteral("obs"));
        tabela.setObjectName(QStringLiteral("tabela"));
        abreProvedor(itens, dm.DMClientes, QStringLiteral("DspCli_ContrItens"), {kContrato});
        abreProvedor(obs, dm.DMClientes, QStringLiteral("DspCli_ContrObs"), {kContrato});
        abreProvedor(tabela, dm.DMClientes, QStringLiteral("DspCli_ContrTabDesc"), {kContrato});
        itens.Append();
        itens.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        itens.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(4711);
        itens.FieldByName(QStringLiteral("Tipo_Cobr"))->SetAsInteger(1);
        itens.Post();
        obs.Append();
        obs.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        obs.FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Reajuste pelo IPCA"));
        obs.Post();
        tabela.Append();
        tabela.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(kContrato);
        tabela.FieldByName(QStringLiteral("Qtde"))->SetAsInteger(50);
        tabela.Post();
        // The contract row itself.
        ClientDataSet contratos;
        contratos.setObjectName(QStringLiteral("contratos"));
        abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
        ASSERT_EQ(contratos.RecordCount(), 1);
        contratos.Edit();
        contratos.FieldByName(QStringLiteral("Vlr_ServMed"))->SetAsFloat(45.5);
        contratos.Post();
        // A contract's document.
        ClientDataSet doctos;
        doctos.setObjectName(QStringLiteral("doctos"));
        abreProvedor(doctos, dm.DMCadastros, QStringLiteral("DspDoctos_Anexo"), {1, kCliente, kContrato});
        doctos.Append();
        for (const auto& [campo, valor] :
             {std::pair{"ID_DoctoAnexo", QVariant(990321)}, std::pair{"ID_Cliente", QVariant(kCliente)},
              std::pair{"ID_Registro", QVariant(kContrato)}, std::pair{"Tipo_Docto", QVariant(1)},
              std::pair{"Descricao", QVariant(QStringLiteral("Contrato assinado"))},
              std::pair{"Dta_Docto", QVariant(QDate(2024, 5, 2))}, std::pair{"Status", QVariant(0)}})
            doctos.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        doctos.Post();
        direitos(c.recursoAlterar);
        for (ClientDataSet* ds : {&itens, &obs, &tabela, &contratos, &doctos}) {
            const QString recusa = aplicaComComando({ds}, QString());
            EXPECT_EQ(recusa.isEmpty(), c.aceito) << caso << " " << ds->objectName().toStdString() << ": "
                                                  << recusa.toStdString();
            if (!c.aceito) {
                // The refusal names the contracts' box the user lacks.
                EXPECT_TRUE(recusa.contains(QStringLiteral("\" de \"Contrato\", no menu \"Cadastros\"")))
                    << recusa.toStdString();
                EXPECT_TRUE(test::fSemNomeDireito(recusa).contains(semDireito)) << recusa.toStdString();
            }
        }
    }
    EXPECT_EQ(linhas(QStringLiteral("Cli_ContrItens"), QStringLiteral("ID_Contrato = %1").arg(kContrato)), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_ServMed FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato))
                  .toDouble(),
              45.5);
    EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 1);
}

// A document must belong to a contract of the client it names.
TEST_F(Contratos, ADocumentOfAContractMustNameTheClientsOwnContract)
{
    ClientDataSet doctos;
    abreProvedor(doctos, dm.DMCadastros, QStringLiteral("DspDoctos_Anexo"), {1, kCliente + 1, kContrato});
    doctos.Append();
    for (const auto& [campo, valor] :
         {std::pair{"ID_DoctoAnexo", QVariant(990322)}, std::pair{"ID_Cliente", QVariant(kCliente + 1)},
          std::pair{"ID_Registro", QVariant(kContrato)}, std::pair{"Tipo_Docto", QVariant(1)},
          std::pair{"Descricao", QVariant(QStringLiteral("Contrato de outro cliente"))},
          std::pair{"Dta_Docto", QVariant(QDate(2024, 5, 2))}})
        doctos.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    doctos.Post();
    EXPECT_TRUE(aplicaComComando({&doctos}, QString())
                    .contains(QStringLiteral("O documento deve pertencer a um contrato deste cliente.")));
    EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_DoctoAnexo = 990322")), 0);
}

// --- The last charge ----------------------------------------------------------------------------

// The contract's save carries the last charges: a refused one leaves the
// contract unsaved; an accepted one is written for the client's place with
// the day given (the form caps the closing day at the month's end).
// A contract put into force (inserted with its number) becomes its place's
// contract, which the risk maps and the attendances read: the site's for a
// work site, else the client's. Saving an older contract moves nothing.
TEST_F(Contratos, AContractPutIntoForceBecomesItsPlacesContract)
{
    constexpr int kPosto = 990321;
    constexpr int kOutroPosto = 990322;
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status)"
                       " VALUES (%1, %3, 1, 1, 'Posto Contagem', 0), (%2, %3, 1, 1, 'Posto Betim', 0)")
            .arg(kPosto)
            .arg(kOutroPosto)
            .arg(kCliente));
    sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao) VALUES (%1), (%2)").arg(kPosto).arg(kOutroPosto));
    const auto vinculos = [&] {
        return valorSql(QStringLiteral("SELECT concat_ws('/', COALESCE(CA.ID_Contrato, 0),"
                                       " (SELECT string_agg(COALESCE(ID_Contrato, 0)::text, ',' ORDER BY ID_Lotacao)"
                                       " FROM Cli_LotaSub WHERE ID_Lotacao IN (%2, %3)))"
                                       " FROM Cli_AD CA WHERE CA.ID_Cliente = %1")
                            .arg(kCliente)
                            .arg(kPosto)
                            .arg(kOutroPosto))
            .toString();
    };
    const struct {
        const char* nome;
        int local;
        int numero; // 0: an edit of the stored contract
        const char* depois; // client / site, other site
    } casos[] = {
        {"a site's contract", kPosto, 990312, "0/990312,0"},
        {"the client's contract", 0, 990313, "990313/990312,0"},
        {"the stored contract edited", 0, 0, "990313/990312,0"},
        {"a new contract of the site", kPosto, 990314, "990313/990314,0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ClientDataSet contratos;
        abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
        if (c.numero > 0) {
            contratos.Append();
            contratos.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(kCliente);
            contratos.FieldByName(QStringLiteral("ID_Contrato"))->SetAsInteger(c.numero);
            contratos.FieldByName(QStringLiteral("ID_ContratoSub"))->SetAsInteger(c.numero);
            contratos.FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(c.local);
            contratos.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(1);
            contratos.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        } else {
            ASSERT_TRUE(contratos.Locate(QStringLiteral("ID_Contrato"), kContrato));
            contratos.Edit();
            contratos.FieldByName(QStringLiteral("Vlr_ServMed"))->SetAsFloat(45);
        }
        contratos.Post();
        EXPECT_EQ(aplicaComComando({&contratos}, QString()), QString());
        EXPECT_EQ(vinculos(), QString::fromLatin1(c.depois));
    }
}

TEST_F(Contratos, TheLastChargeIsWrittenWithTheContractOrNothingIs)
{
    struct Caso {
        QString comando;
        QString recusa; // empty: kept
    };
    const QString futuro = QDate::currentDate().addMonths(2).toString(Qt::ISODate);
    const Caso casos[] = {
        {QStringLiteral("U%1;999;2024-02-29;").arg(kContrato),
         QStringLiteral("A empresa 999 não fatura este contrato. Escolha a empresa de faturamento antes de informar a "
                        "última cobrança.")},
        {QStringLiteral("U%1;1;%2;").arg(kContrato).arg(futuro),
         QStringLiteral("A data da última cobrança não pode ser maior que a data do sistema.")},
        {QStringLiteral("U%1;1;29/02/2024;").arg(kContrato),
         QStringLiteral("A data da última cobrança (29/02/2024) não é válida.")},
        {QStringLiteral("U%1;1;2024-02-29").arg(kContrato), QStringLiteral("O comando da última cobrança não foi reconhecido.")},
        {QStringLiteral("U%1;%2;").arg(kContrato).arg(fDataUltCobranca(2024, 2, 31).toString(Qt::ISODate)),
         QStringLiteral("O comando da última cobrança não foi reconhecido.")},
        // The current month with closing day 31: the month counts, not the day.
        {fComandoUltCobranca(kContrato, {{1, fDataUltCobranca(QDate::currentDate().year(),
                                                              QDate::currentDate().month(), 31)}}),
         QString()},
        {fComandoUltCobranca(kContrato, {{1, fDataUltCobranca(2024, 2, 31)}}), QString()},
    };
    double valor = 30;
    for (const Caso& c : casos) {
        ClientDataSet contratos;
        abreProvedor(contratos, dm.DMClientes, QStringLiteral("DsplCli_Contratos"), {kCliente});
        contratos.Edit();
        valor += 1;
        contratos.FieldByName(QStringLiteral("Vlr_ServMed"))->SetAsFloat(valor);
        contratos.Post();
        const QString recusa = aplicaComComando({&contratos}, c.comando);
        EXPECT_EQ(recusa.isEmpty(), c.recusa.isEmpty()) << c.comando.toStdString() << ": " << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(c.recusa)) << recusa.toStdString();
        const double gravado =
            valorSql(QStringLiteral("SELECT Vlr_ServMed FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato))
                .toDouble();
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(gravado, valor);
        } else {
            EXPECT_NE(gravado, valor) << "the contract stays unsaved: " << c.comando.toStdString();
            EXPECT_EQ(linhas(QStringLiteral("Cli_Controle"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0);
        }
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Local, ID_Empresa, Dta_UltCobranca) FROM Cli_Controle"
                                      " WHERE ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("0|1|2024-02-29"));
    // A save in which no row changed writes the command alone; a second
    // write replaces the date.
    EXPECT_EQ(TDMClientesLotacoesClient(dm.SQLConn)
                  .fGravaUltCobranca(fComandoUltCobranca(kContrato, {{1, fDataUltCobranca(2024, 3, 31)}})),
              1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1").arg(kCliente))
                  .toDate(),
              QDate(2024, 3, 31));
    EXPECT_EQ(linhas(QStringLiteral("Cli_Controle"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 1);
}

// --- Attached documents -----------------------------------------------------------------------

class Documentos : public Contratos {
protected:
    QTemporaryDir pasta;

    // A local file of the size given.
    QString arquivo(const char* nome, qint64 tamanho)
    {
        const QString caminho = pasta.path() + u'/' + QString::fromLatin1(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(tamanho);
        return caminho;
    }

    // The list of the contract's documents, as the contract form's tab holds it.
    std::unique_ptr<QWidget> pagina = std::make_unique<QWidget>();
    TListaDoctos_Anexo* lista = nullptr;

    void SetUp() override
    {
        Contratos::SetUp();
        ASSERT_TRUE(pasta.isValid());
        TListaDoctos_Anexo::Dono dono;
        dono.iTipo_Docto = clients::kTipoDoctoContrato;
        dono.fCliente = [] { return kCliente; };
        dono.fRegistro = [] { return kContrato; };
        dono.fPrefixo = [](int id) { return clients::fPrefixoContrato(kContrato, id); };
        lista = new TListaDoctos_Anexo(pagina.get(), dono);
        lista->pAbre();
    }

    // Incluir with the editor answered: description and date.
    int inclui(const QString& descricao)
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmDoctos_Anexo*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_TRUE(f->CmbTipo_Docto->isHidden()) << "a contract's document has no type";
            f->Doctos()->FieldByName(QStringLiteral("Descricao"))->SetAsString(descricao);
            f->Doctos()->FieldByName(QStringLiteral("Dta_Docto"))->SetValue(QDate(2024, 5, 2));
            f->Painel.BtnOk->click();
            return f->result();
        });
        Guard([&] { lista->pIncluir(); });
        return lista->CdsDoctos_Anexo->FieldByName(QStringLiteral("ID_DoctoAnexo"))->AsInteger();
    }

    bool noArmazem(const QString& nome)
    {
        QTemporaryDir destino;
        return fExcDownLoadFileServer(clients::fPastaDocumentos(kCliente), destino.path() + u'/', nome);
    }
};

TEST_F(Documentos, UploadsKeepToPdfAndJpgOfAtMostFiveMegabytes)
{
    const int id = inclui(QStringLiteral("Contrato assinado"));
    ASSERT_GT(id, 0);
    ASSERT_EQ(lista->CdsDoctos_Anexo->RecordCount(), 1);
    const QString nome = clients::fPrefixoContrato(kContrato, id);
    struct Caso {
        const char* arquivo;
        qint64 tamanho;
        QString mensagem; // empty: stored
        const char* extensao; // the row's after the case
    };
    const QString grande = QStringLiteral("O tamanho máximo permitido para o upload de um arquivo é de 5MB.");
    const Caso casos[] = {
        {"SCAN.PDF", 5242880, QString(), "pdf"},
        {"maior.pdf", 5242881, grande, "pdf"},
        {"scan.png", 1000, QStringLiteral("Arquivo com formato inválido!"), "pdf"},
        {"foto.JPG", 2000, QString(), "jpg"}, // a new upload replaces the reference
    };
    for (const Caso& c : casos) {
        log.clear();
        Guard([&] { lista->pEnviaArquivo(arquivo(c.arquivo, c.tamanho)); });
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(log.texts().isEmpty()) << c.arquivo << ": " << log.texts().join(u'|').toStdString();
        else {
            ASSERT_EQ(log.texts().size(), 1) << c.arquivo << ": " << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().first().startsWith(c.mensagem)) << log.texts().first().toStdString();
        }
        EXPECT_EQ(valorSql(QStringLiteral("SELECT trim(Extensao) FROM Doctos_Anexo WHERE ID_DoctoAnexo = %1").arg(id))
                      .toString(),
                  QString::fromLatin1(c.extensao))
            << c.arquivo;
    }
    EXPECT_TRUE(noArmazem(nome + QStringLiteral(".pdf")));
    EXPECT_TRUE(noArmazem(nome + QStringLiteral(".jpg")));
    EXPECT_FALSE(noArmazem(nome + QStringLiteral(".png")));
}

TEST_F(Documentos, ADeletedDocumentIsKeptWithItsFileAndLeavesTheList)
{
    const int primeiro = inclui(QStringLiteral("Contrato assinado"));
    Guard([&] { lista->pEnviaArquivo(arquivo("contrato.pdf", 4000)); });
    const int segundo = inclui(QStringLiteral("Aditivo"));
    ASSERT_EQ(lista->CdsDoctos_Anexo->RecordCount(), 2);
    lista->Grid->SelectAll();
    log.clear();
    log.answer(mbYes);
    Guard([&] { lista->pExcluir(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) os 2 registros selecionados ?")});
    EXPECT_EQ(lista->CdsDoctos_Anexo->RecordCount(), 0);
    lista->pAbre();
    EXPECT_EQ(lista->CdsDoctos_Anexo->RecordCount(), 0) << "deleted rows never show";
    // Both rows stay, stamped with the server's user; the file stays in the store.
    EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"),
                     QStringLiteral("ID_DoctoAnexo IN (%1, %2) AND Status = 2 AND ID_Usu_Exc = %3"
                                    " AND Dta_Exclusao IS NOT NULL")
                         .arg(primeiro)
                         .arg(segundo)
                         .arg(vemo::testing::TestServer::testUserId())),
              2);
    EXPECT_TRUE(noArmazem(clients::fPrefixoContrato(kContrato, primeiro) + QStringLiteral(".pdf")));
    // No row is removed through the provider either.
    ClientDataSet doctos;
    abreProvedor(doctos, dm.DMCadastros, QStringLiteral("DspDoctos_Anexo"), {1, kCliente, kContrato});
    ASSERT_TRUE(doctos.Locate(QStringLiteral("ID_DoctoAnexo"), primeiro));
    doctos.Delete();
    EXPECT_TRUE(aplicaComComando({&doctos}, QString()).contains(QStringLiteral("Os documentos digitalizados não são")));
    EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_DoctoAnexo = %1").arg(primeiro)), 1);
}

// A failure recording the upload reaches the user with the server's message.
TEST_F(Documentos, AFailedRecordOfTheUploadShowsTheServersMessage)
{
    const int id = inclui(QStringLiteral("Contrato assinado"));
    ASSERT_GT(id, 0);
    // The contracts' edit right taken away after the row was made.
    direitos(1);
    log.clear();
    Guard([&] { lista->pEnviaArquivo(arquivo("contrato.pdf", 3000)); });
    ASSERT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(test::fSemNomeDireito(log.texts().first()).contains(vemo::test::fInicioRecusaDireito()))
        << log.texts().first().toStdString();
    EXPECT_FALSE(log.texts().first().contains(QStringLiteral("formato inválido")));
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT Extensao FROM Doctos_Anexo WHERE ID_DoctoAnexo = %1").arg(id)).isNull());
}

// --- The item form -----------------------------------------------------------------------------

TEST_F(Contratos, TheItemFormStoresTheChargeByItsKind)
{
    sql(QStringLiteral("INSERT INTO Cli_ContrItens (ID_Contrato, ID_Produto, Dsc_Produto, Tipo_Cobr, Vlr_Venda,"
                       " Tipo_Custo, Vlr_Custo, Status) VALUES (%1, 4712, 'Treinamento NR-35', 1, 200, 1, 80, 0)")
            .arg(kContrato));
    ClientDataSet itens;
    abreProvedor(itens, dm.DMClientes, QStringLiteral("DspCli_ContrItens"), {kContrato});
    ASSERT_EQ(itens.RecordCount(), 1);
    struct Passo {
        int tipo;
        QVariant mes;
        QString mensagem;  // the refusal, empty: saved
        const char* banco; // Tipo_Cobr|Vlr_Venda|MesCobr|Vlr_Custo after the step
    };
    const Passo passos[] = {
        {3, 13, QStringLiteral("É obrigatório o preenchimento correto do mês da cobrança."), "1|200.00||80.00"},
        {3, 0, QStringLiteral("É obrigatório o preenchimento correto do mês da cobrança."), "1|200.00||80.00"},
        {3, 12, QString(), "3|200.00|12|0.00"},
        {1, 12, QString(), "1|200.00||0.00"}, // a fixed value clears the month
        {0, QVariant(), QString(), "0|0.00||0.00"}, // covered by the contract: the value is 0
    };
    for (const Passo& p : passos) {
        TFrmCadCli_ContrItens form;
        form.DsCli_ContrItens->SetDataSet(&itens);
        mostra(form, [&](TFrmCadCli_ContrItens& f) {
            itens.Edit();
            itens.FieldByName(QStringLiteral("Tipo_Cobr"))->SetAsInteger(p.tipo);
            itens.FieldByName(QStringLiteral("MesCobr"))->SetValue(p.mes);
            f.pHabCampos();
            EXPECT_EQ(f.DBEdMesCobr->isReadOnly(), p.tipo != 3);
            log.clear();
            f.Painel.BtnOk->click();
            EXPECT_EQ(log.texts(), p.mensagem.isEmpty() ? QStringList{} : QStringList{p.mensagem});
        });
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Cobr, Vlr_Venda, coalesce(MesCobr::text, ''),"
                                          " Vlr_Custo) FROM Cli_ContrItens WHERE ID_Contrato = %1")
                               .arg(kContrato))
                      .toString(),
                  QString::fromLatin1(p.banco))
            << p.tipo;
    }
}

} // namespace
