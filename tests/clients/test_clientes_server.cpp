// The client company record against a real server: a new client through
// the person pre-check with its satellites' defaults, a person of another
// role taking the client role on the same row, the all-or-nothing save, the
// checks at every save, and a changed document.

#include "../config/CadastrosTestSupport.h"
#include "../config/MunicipioTestSupport.h"
#include "core/PfxTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "core/UCadValidaNovo.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"

#include "core/UConfir_Usuario.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vemo;
using namespace vemo::test;

namespace {

// Both numbers carry valid CNPJ check digits. For the first, the weighted sum of its twelve
// leading digits is 102, which leaves 3 when divided by 11, and 11 - 3 = 8; the second sum is 120,
// which leaves 10, and 11 - 10 = 1, hence the ending 81. A replacement has to satisfy the same
// arithmetic.
const QString kCNPJ = QStringLiteral("11222333000181");
const QString kOutroCNPJ = QStringLiteral("11444777000161");

// The tests drive the real form: inclui() or editaCliente() shows it, a callback acts on its
// controls and datasets, and the result is read back from the tables by SQL. Messages shown on the
// way are collected in log, which the tests clear just before the step they want to judge.
class Clientes : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // A client's ID is given during the save, so leftovers are found by document number
        // instead. This class adds no TearDown; the rows of one test are removed when the next one
        // starts.
        for (const QString& doc : {kCNPJ, kOutroCNPJ})
            removePessoas(doc);
        // The lowest municipality and activity are taken from whatever catalogue the server holds.
        // An empty table makes min() null and so 0, which the ASSERTs below catch; a fatal failure
        // in SetUp keeps the test body from running.
        municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        cnae = valorSql(QStringLiteral("SELECT min(ID_CNAE) FROM CNAE")).toInt();
        codigoCnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE ID_CNAE = %1").arg(cnae)).toString();
        ASSERT_GT(municipio, 0);
        ASSERT_GT(cnae, 0);
    }

    // Removes each person who holds the number, duplicates included. The dependent rows must go
    // first: they are found through a subquery on Pessoas, which would match nothing once the
    // people themselves were deleted.
    static void removePessoas(const QString& doc)
    {
        const QString ids = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(doc);
        sql(QStringLiteral("DELETE FROM Pess_Certs WHERE ID_Pessoa IN ") + ids);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente IN ") + ids);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(doc));
    }

    // Include on module 24: the pre-check gets the CNPJ, the form fn.
    void inclui(const QString& doc, const std::function<void(TFrmCadClientes&)>& fn)
    {
        // fPreCadastro answers the check that comes before the form, so the callback runs only
        // after the number has been accepted there. Tests that expect a question at that point
        // must queue its answer before calling inclui().
        comForm<TFrmCadClientes>(24, acIncluir, fn, log, fPreCadastro(doc, 1));
    }

    // Fills what a save requires, mostly straight into the dataset and not through the edits.
    // Codes and numbers are given as bare digits, with no mask. Tests that look for a refusal call
    // this first and then spoil one value, so that only that value can be the cause.
    void preenche(TFrmCadClientes& f)
    {
        ClientDataSet* ds = f.Cadastro();
        const QVariantMap v{{"Nome", "Metalúrgica Teste Ltda"}, {"IE_RG", "123456789"}, {"Tipo_End", "R"},
                            {"Endereco", "Rua das Flores"},       {"End_Nro", "12"},        {"Bairro", "Centro"},
                            {"Cod_Municipio", municipio},          {"Cep", "01001000"},     {"UF", "SP"},
                            {"Fone1", "1134567890"}};
        for (auto it = v.begin(); it != v.end(); ++it)
            ds->FieldByName(it.key())->SetValue(it.value());
        // The main activity typed by its code.
        f.EdCod_CNAE->SetText(codigoCnae);
        // SetText() does not move the focus, so the handler for leaving the box is called by hand;
        // it is what turns the typed code into the ID_CNAE of the legal-person row.
        f.pSaiCNAE();
    }

    // Gives 0 when nobody holds the number. The query has no order, so it is meant for moments
    // when a single row has the number; tests that add a duplicate take the ID before doing so.
    int idDe(const QString& doc)
    {
        return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(doc)).toInt();
    }

    // A saved client, shown for editing in the client form.
    int salvaCliente()
    {
        inclui(kCNPJ, [&](TFrmCadClientes& f) {
            preenche(f);
            f.BtnOk->click();
        });
        const int id = idDe(kCNPJ);
        // EXPECT and not ASSERT, because a fatal googletest assertion can be used only in a
        // function that returns void.
        EXPECT_GT(id, 0);
        return id;
    }

    // The module's dataset is closed, given a new condition and opened again, so the form shows
    // what the server holds now and not the rows of an earlier step. The condition is SQL text and
    // uses the alias P. If the count is not 1 the function returns and fn does not run.
    void editaCliente(int id, const std::function<void(TFrmCadClientes&)>& fn)
    {
        ClientDataSet* ds = dm.CdsClientes;
        ds->Close();
        pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(id), QString());
        ds->Open();
        ASSERT_EQ(ds->RecordCount(), 1);
        comForm<TFrmCadClientes>(24, acEditar, fn, log);
    }

    // A person of the given roles with (or without) a certificate.
    static int pessoa(const char* nome, const char* papel, bool certificado)
    {
        // The ID is 1000 above the highest in use, or 1000 in an empty table, so it is free at the
        // time of the insert.
        const int id = valorSql(QStringLiteral("SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas")).toInt();
        // papel is the name of a role column, such as Usuario or Empresa, and is put into the
        // column list and set to 1. It must therefore be a real column of Pessoas. The person gets
        // no document number, so removePessoas() does not find these rows.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, NroDocto_Obrig, %1) VALUES (%2, '%3', 1, 1)")
                .arg(QString::fromLatin1(papel))
                .arg(id)
                .arg(QString::fromUtf8(nome)));
        // The row holds neither file nor password; for the transmitter check its existence is
        // enough.
        if (certificado)
            sql(QStringLiteral("INSERT INTO Pess_Certs (ID_Pessoa, Tipo_Certificado) VALUES (%1, 1)").arg(id));
        return id;
    }

    int municipio = 0;
    int cnae = 0;
    QString codigoCnae;
};

TEST_F(Clientes, NewClientIsSavedWithItsSatellitesAndTheirDefaults)
{
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        // Modo() tells how the form was entered: 0 for a new person, 1 for a client already
        // stored, 2 for a person who exists in another role. A successful save takes it from 0 to
        // 1, as checked below.
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_FALSE(f.DBEdNome->isReadOnly());
        preenche(f);
        log.clear();
        f.BtnOk->click();
        // A hidden form is the sign of an accepted save, since a refusal keeps it open. The
        // messages are printed on failure because they carry the reason.
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.Modo(), 1);
    });
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    const QString p = QStringLiteral(" WHERE ID_Pessoa = %1").arg(id);
    const QString c = QStringLiteral(" WHERE ID_Cliente = %1").arg(id);
    // The cast on the first column makes || join text. The expected 1000 reads Cliente 1,
    // Fornecedor 0, NroDocto_Obrig 0 and Status 0.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cliente::text || Fornecedor || NroDocto_Obrig || Status FROM Pessoas") + p)
                  .toString(),
              QStringLiteral("1000"));
    EXPECT_GT(valorSql(QStringLiteral("SELECT Cod_Cliente FROM Pessoas") + p).toInt(), 0);
    // The billing address took the main one; the legal-person defaults.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Endereco, Bairro, Cod_Municipio, Cep, admPublica,"
                                      " Enquadramento, Tipo_Sociedade, ID_CNAE) FROM Pess_Juridica") + p)
                  .toString(),
              QStringLiteral("Rua das Flores|Centro|%1|01001000|1|0|2|%2").arg(municipio).arg(cnae));
    // The thirteen values follow the column order: no block (Bloqueado 1), closing day 31, due day
    // 10, and so on to ID_AreaAtuacao 1. concat_ws leaves out nulls, so a default that was not
    // filled would shorten the string and fail the comparison too.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Atendimento, Bloqueado, Dia_Fechamento, Dia_Vencimento,"
                                      " Venc_DiasUteis, Recibo, Deducao_INSS, ID_AnamAudio, tpAmb, faixaFat, eSocial,"
                                      " Transmissor, ID_AreaAtuacao) FROM Cli_AD") + c)
                  .toString(),
              QStringLiteral("0|1|31|10|1|1|1|3|2|2|1|2|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Ini_Exposicao, Ex_Resultados) FROM Cli_PPPCfg") + c)
                  .toString(),
              QStringLiteral("0|0"));
}

TEST_F(Clientes, AFailedSatelliteLeavesNothingSavedAndTheNextConfirmSavesAll)
{
    // The failure is made inside the database, at the insert of one satellite row, so the rows
    // sent with it have to be rolled back. Despite its prefix the function is an ordinary stored
    // one that outlives the session, so it has to be dropped explicitly.
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp_falha_ppp() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$BEGIN RAISE EXCEPTION 'falha de teste'; END$$"));
    sql(QStringLiteral("CREATE TRIGGER TR_Falha_PPP BEFORE INSERT ON Cli_PPPCfg"
                       " FOR EACH ROW EXECUTE FUNCTION pg_temp_falha_ppp()"));
    bool removido = false;
    auto remove = [&] {
        // std::exchange lets only the first call do the work, so the lambda can run in the middle
        // of the form's callback and again afterwards in case the callback ended early. The
        // trigger goes before the function because PostgreSQL will not drop a function that a
        // trigger still uses.
        if (!std::exchange(removido, true)) {
            sql(QStringLiteral("DROP TRIGGER IF EXISTS TR_Falha_PPP ON Cli_PPPCfg"));
            sql(QStringLiteral("DROP FUNCTION IF EXISTS pg_temp_falha_ppp()"));
        }
    };
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("falha de teste"), Qt::CaseInsensitive))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCNPJ)), 0);
        // The ID is read from the form's dataset because no row was stored to look it up from.
        EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"),
                         QStringLiteral("ID_Pessoa = %1").arg(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger())), 0);
        EXPECT_EQ(linhas(QStringLiteral("Cli_AD"),
                         QStringLiteral("ID_Cliente = %1").arg(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger())), 0);
        // With the trigger gone, the same form is confirmed again and nothing is typed anew. This
        // passes only if the failed save left the pending rows in the datasets.
        remove();
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    remove();
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    // Exactly one row each: the second confirm must not add a second copy of a satellite.
    EXPECT_EQ(linhas(QStringLiteral("Pess_Juridica"), QStringLiteral("ID_Pessoa = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_AD"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_PPPCfg"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
}

TEST_F(Clientes, ChecksRefuseTheSaveAndKeepTheInput)
{
    // muda spoils one thing in a form that is otherwise complete, and mensagem is a part of the
    // text the refusal must contain.
    struct Caso {
        const char* nome;
        std::function<void(TFrmCadClientes&)> muda;
        QString mensagem;
    } casos[] = {
        {"required fields",
         [](TFrmCadClientes& f) { f.Cadastro()->FieldByName(QStringLiteral("Fone1"))->Clear(); },
         QStringLiteral("- Telefone")},
        {"no CNAE", [](TFrmCadClientes& f) { f.EdCod_CNAE->SetText(QString()); },
         QStringLiteral("Classificação Nacional de Atividade Econômica - CNAE")},
        {"closing day 0",
         [](TFrmCadClientes& f) {
             // The settings row has to be put in edit state before a field is changed. The first
             // case clears a field of the main dataset with no such call, because that one is
             // still in the insert begun by the form.
             f.CdsCli_Ad->Edit();
             f.CdsCli_Ad->FieldByName(QStringLiteral("Dia_Fechamento"))->SetAsInteger(0);
         },
         QStringLiteral("dia do fechamento e vencimento")},
        {"the document saved meanwhile by another workstation",
         [](TFrmCadClientes&) {
             // The row is inserted after the pre-check has already let the number through, so only
             // a second check at the save can notice it. The holder is a supplier and not a
             // client, which keeps the final count of clients at 0 in this case as well.
             sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor)"
                                " VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas),"
                                " 'Outra Estação Ltda', '%1', 0, 1)").arg(kCNPJ));
         },
         QStringLiteral("CNPJ/CPF/CEI já está cadastrado para Outra Estação Ltda")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the number before each case, since the pre-check would otherwise stumble over a
        // row left by the one before.
        removePessoas(kCNPJ);
        inclui(kCNPJ, [&](TFrmCadClientes& f) {
            preenche(f);
            c.muda(f);
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(log.texts().join(u'|').contains(c.mensagem)) << log.texts().join(u'|').toStdString();
            // Reading the address back shows that the refusal did not cancel or empty the pending
            // record.
            EXPECT_EQ(texto(f.Cadastro(), "Endereco"), QStringLiteral("Rua das Flores"));
        });
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1' AND Cliente = 1").arg(kCNPJ)), 0);
    }
}

TEST_F(Clientes, APersonOfAnotherRoleBecomesAClientOnTheSameRow)
{
    // The supplier is stored with creator 77, a value the save has to leave alone; the final check
    // looks for it again.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor, Cliente, Status,"
                       " ID_Usu_Cad, Tipo_Pessoa) VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas),"
                       " 'Fornecedor Antigo Ltda', '%1', 0, 1, 0, 0, 77, 1)").arg(kCNPJ));
    const int id = idDe(kCNPJ);
    // The question is asked by the pre-check, before the callback runs, so the answer must be
    // waiting in the log beforehand.
    log.answer(mbYes); // include the supplier as a client
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        EXPECT_EQ(f.Modo(), 2);
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), id);
        preenche(f);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCNPJ)), 1);
    // The expected 1|1|77|t says that the client role was added, the supplier role kept, the
    // creator not overwritten and a client code assigned; the comparison Cod_Cliente > 0 prints as
    // t.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Cliente, Fornecedor, ID_Usu_Cad, Cod_Cliente > 0)"
                                      " FROM Pessoas WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("1|1|77|t"));
    EXPECT_EQ(linhas(QStringLiteral("Cli_AD"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
}

TEST_F(Clientes, ExistingClientOpensLockedAndADocumentLeftWithOneHolderMakesItPrincipal)
{
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        f.BtnOk->click();
    });
    const int id = idDe(kCNPJ);
    ASSERT_GT(id, 0);
    // A second row kept as a duplicate of the same number.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Fornecedor)"
                       " VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas), 'Duplicado Ltda',"
                       " '%1', 1, 1)").arg(kCNPJ));

    // Done as in editaCliente(), with the dataset kept in a local because the callback edits its
    // fields directly.
    ClientDataSet* ds = dm.CdsClientes;
    ds->Close();
    pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(id), QString());
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 1);
    comForm<TFrmCadClientes>(24, acEditar, [&](TFrmCadClientes& f) {
        EXPECT_EQ(f.Modo(), 1);
        // Name, document, code and state registration are locked on a stored client, while the
        // address stays open. Setting the fields through the dataset, as done below for the
        // document, does not pass through these read-only edits.
        for (DBEdit* e : {f.DBEdNome, f.DBEdNro_Docto, f.DBEdCod_Cliente, f.DBEdIE_RG})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_FALSE(f.DBEdEndereco->isReadOnly());
        EXPECT_TRUE(f.LbLibera->isEnabled());
        // The document, postal code and phone are shown through their masks.
        EXPECT_EQ(f.DBEdNro_Docto->text(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(f.DBEdCep->text(), QStringLiteral("01001-000"));
        EXPECT_EQ(f.DBEdFone1->text(), QStringLiteral("(11)3456-7890"));
        // The region list holds only the current region (none) until dropped down.
        sql(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (901, 'Região Norte Teste'),"
                           " (902, 'Região Sul Teste') ON CONFLICT DO NOTHING"));
        EXPECT_EQ(f.CdsRegioes->RecordCount(), 0);
        f.CmbRegiao->showPopup();
        // At least two because of the rows just inserted; the next line then compares with the
        // whole table, so a list limited to part of it would fail.
        EXPECT_GE(f.CdsRegioes->RecordCount(), 2);
        EXPECT_EQ(f.CdsRegioes->RecordCount(), linhas(QStringLiteral("Regioes")));
        f.CmbRegiao->hidePopup();
        // The phone shows the mask of its digits; typing it goes without one.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone1"))->EditMask(), QStringLiteral("(99)9999-9999;0; "));
        // The focus event is sent straight to the edit, so the handler runs even when the window
        // has no real focus. Entering takes the mask away so that ten or eleven digits can be
        // typed.
        QFocusEvent entra(QEvent::FocusIn);
        QApplication::sendEvent(f.DBEdFone1, &entra);
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("Fone1"))->EditMask().isEmpty());
        ds->Edit();
        ds->FieldByName(QStringLiteral("Fone1"))->SetAsString(QStringLiteral("11987654321"));
        // The mask is chosen again from the digits when the edit is left: ten digits gave a group
        // of four before the dash, and the eleven now in the field give a group of five.
        emit f.DBEdFone1->editingFinished();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone1"))->EditMask(), QStringLiteral("(99)99999-9999;0; "));
        // The address controls show the billing address and back.
        EXPECT_EQ(f.DBEdEndereco->text(), texto(ds, "Endereco"));
        f.RbCobranca->setChecked(true);
        // The radio buttons change which dataset the same controls are bound to, so a value typed
        // there goes to whichever address is selected at that moment. The test goes back to the
        // main address before saving.
        EXPECT_EQ(f.DBEdEndereco->field()->DataSet(), f.CdsPess_Juridica);
        EXPECT_EQ(f.DBEdBairro->field()->DataSet(), f.CdsPess_Juridica);
        f.RbFaturamento->setChecked(true);
        EXPECT_EQ(f.DBEdEndereco->field()->DataSet(), ds);
        // An observation added to a saved client belongs to it.
        f.CdsPess_Obs->Append();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Atende só pela manhã"));
        // The document changes to a number no one holds.
        ds->Edit();
        // When the form is saved, kCNPJ is left with only the duplicate as its holder. That row
        // started with NroDocto_Obrig 1 and must end with 0, which is checked below by the number,
        // as the saved client no longer has it.
        ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(kOutroCNPJ);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Nro_Docto, NroDocto_Obrig) FROM Pessoas"
                                      " WHERE ID_Pessoa = %1").arg(id)).toString(),
              kOutroCNPJ + QStringLiteral("|0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NroDocto_Obrig FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt(),
              0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Pess_Obs WHERE ID_Pessoa = %1").arg(id)).toString(),
              QStringLiteral("Atende só pela manhã"));
}

TEST_F(Clientes, PostalCodeFillsTheAddressOnlyWhenChangedAndABadEmailIsRefused)
{
    // The postal code is removed first and inserted afresh, so the lookup returns the values
    // written here and not those of an earlier run.
    sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '99999001'"));
    sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                       " VALUES ('99999001', 'AV', 'Avenida do Teste', 'Jardim', %1, 'Cidade Teste', 'MG')")
            .arg(municipio));
    // Replaces the connection settings with a single row that has only Pesq_CEP = 1. The dataset
    // is closed at the end of the test so that later tests do not find this shortened
    // configuration.
    DataPacket cfg;
    cfg.fields = {FieldDef{"Pesq_CEP", FieldType::SmallInt}};
    cfg.rows = {{1}};
    dm.CdsCfgConn->SetData(cfg);
    inclui(kCNPJ, [&](TFrmCadClientes& f) {
        preenche(f);
        ClientDataSet* ds = f.Cadastro();
        // preenche() put another code in the record, so this one counts as changed and the lookup
        // overwrites street, district and state. The second call finds the same code and leaves
        // the typed street alone.
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999001"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Avenida do Teste"));
        EXPECT_EQ(texto(ds, "Bairro"), QStringLiteral("Jardim"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("MG"));
        // Leaving the same code again keeps what was typed by hand.
        ds->FieldByName(QStringLiteral("Endereco"))->SetAsString(QStringLiteral("Rua Digitada"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua Digitada"));

        // A short domain and a blank in the middle are refused, an ordinary address passes, and an
        // empty field passes too because the e-mail is optional.
        const struct {
            const char* email;
            bool recusado;
        } emails[] = {{"ana@b.co", true}, {"ana souza@empresa.com", true}, {"ana@empresa.com", false}, {"", false}};
        for (const auto& e : emails) {
            SCOPED_TRACE(e.email);
            ds->FieldByName(QStringLiteral("Email"))->SetAsString(QString::fromUtf8(e.email));
            log.clear();
            // Guard runs the handler, and what it refuses is read from the log afterwards; an
            // empty list means the address was accepted.
            Guard([&] { f.pSaiEmail(f.DBEdEmail); });
            EXPECT_EQ(log.texts(), e.recusado ? QStringList{QStringLiteral("E-mail inválido.")} : QStringList());
        }
    });
    dm.CdsCfgConn->Close();
}

TEST_F(Clientes, EveryTabFilledIsSavedAndShownAgain)
{
    const int id = salvaCliente();
    // The tab test needs people and rows it can name: a seller, a provider company with a
    // certificate, and a head office that is itself a client with Tipo_Empresa 1.
    const int midia = valorSql(QStringLiteral("SELECT coalesce(max(ID_Midia), 0) + 1 FROM Midias")).toInt();
    sql(QStringLiteral("INSERT INTO Midias (ID_Midia, Descricao) VALUES (%1, 'Indicação de Teste')").arg(midia));
    const int vendedor = pessoa("Vendedor Teste", "Usuario", false);
    const int prestadora = pessoa("Prestadora com Certificado", "Empresa", true);
    const int matriz = pessoa("Matriz Teste Ltda", "Cliente", false);
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Tipo_Empresa) VALUES (%1, 1)").arg(matriz));

    editaCliente(id, [&](TFrmCadClientes& f) {
        EXPECT_TRUE(f.PgcCliente->isTabVisible(f.PgcCliente->indexOf(f.TbsESocial)));
        // Commercial.
        f.PgcCliente->setCurrentWidget(f.TbsComercial);
        f.CdsCli_Ad->Edit();
        f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Midia"))->SetAsInteger(midia);
        f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Vendedor"))->SetAsInteger(vendedor);
        // Clicking the box blocks the client. In Bloqueado 0 means blocked, so the default 1 turns
        // into the 0 expected in the query below.
        f.DBCkbBloqueado->click();
        EXPECT_FALSE(f.DBMemoObs_Bloqueio->isReadOnly());
        // A client saved with the basic data has no observation row yet, so one is appended. The
        // e-mail copy list and the ASO alert set further down go into this same row.
        f.CdsCli_Obs->Append();
        f.CdsCli_Obs->FieldByName(QStringLiteral("Obs_Bloqueio"))->SetAsString(QStringLiteral("Pagamento atrasado"));
        // Financial: a branch of a head office, with a copy list.
        f.PgcCliente->setCurrentWidget(f.TbsFinanceiro);
        EXPECT_TRUE(f.DBEdDia_Fechamento->isReadOnly()) << "changed only after Alterar";
        f.CdsCli_Ad->FieldByName(QStringLiteral("Qtde_Func"))->SetAsInteger(42);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Tipo_Empresa"))->SetAsInteger(2);
        f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Matriz"))->SetAsInteger(matriz);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Tx_Adm"))->SetAsInteger(2);
        // The financial e-mail belongs to the legal-person row, not to the settings row, so this
        // dataset needs an Edit() of its own. The copy list goes to a third one, CdsCli_Obs.
        f.CdsPess_Juridica->Edit();
        f.CdsPess_Juridica->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("financeiro@cliente.com.br"));
        f.CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))
            ->SetAsString(QStringLiteral("contas@cliente.com.br;diretoria@cliente.com.br"));
        // Operational.
        f.PgcCliente->setCurrentWidget(f.TbsOperacional);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Mes_Cronograma"))->SetAsInteger(3);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Mes_RelAnual"))->SetAsInteger(12);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Cipa"))->SetAsInteger(1);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Dta_Cipa"))->SetValue(QDate(2026, 3, 15));
        f.CdsCli_Ad->FieldByName(QStringLiteral("Atend_Max_Dia"))->SetAsInteger(25);
        f.CdsCli_Obs->FieldByName(QStringLiteral("Alerta_ASO"))->SetAsString(QStringLiteral("Conferir audiometria"));
        f.CdsCli_PPPCfg->Edit();
        f.CdsCli_PPPCfg->FieldByName(QStringLiteral("Ex_Resultados"))->SetAsInteger(1);
        // eSocial: the provider transmits as proxy.
        f.PgcCliente->setCurrentWidget(f.TbsESocial);
        EXPECT_FALSE(f.CmbtpAmb->isEnabled());
        f.CdsCli_Ad->FieldByName(QStringLiteral("dtInieSocial"))->SetValue(QDate(2026, 1, 1));
        f.CdsCli_Ad->FieldByName(QStringLiteral("eSocial"))->SetAsInteger(0);
        f.CdsCli_Ad->FieldByName(QStringLiteral("Transmissor"))->SetAsInteger(1);
        f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Transmissor"))->SetAsInteger(prestadora);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    const QString c = QStringLiteral(" WHERE ID_Cliente = %1").arg(id);
    // The values stand in the order of the columns, and the four IDs are filled in from the rows
    // created above. Adding a column here means adding its value at the same place in the expected
    // text.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Midia, ID_Vendedor, Bloqueado, Qtde_Func, Tipo_Empresa,"
                                      " ID_Matriz, Tx_Adm, Mes_Cronograma, Mes_RelAnual, Cipa, Dta_Cipa, Atend_Max_Dia,"
                                      " dtInieSocial, eSocial, Transmissor, ID_Transmissor) FROM Cli_AD") + c)
                  .toString(),
              QStringLiteral("%1|%2|0|42|2|%3|2|3|12|1|2026-03-15|25|2026-01-01|0|1|%4")
                  .arg(midia).arg(vendedor).arg(matriz).arg(prestadora));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Obs_Bloqueio, Email_Financeiro, Alerta_ASO) FROM Cli_Obs") + c)
                  .toString(),
              QStringLiteral("Pagamento atrasado|contas@cliente.com.br;diretoria@cliente.com.br|Conferir audiometria"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Ex_Resultados FROM Cli_PPPCfg") + c).toInt(), 1);

    // Reopened, every page shows what was saved.
    editaCliente(id, [&](TFrmCadClientes& f) {
        f.PgcCliente->setCurrentWidget(f.TbsComercial);
        EXPECT_EQ(f.LbDsc_Midia->text(), QStringLiteral("Indicação de Teste"));
        EXPECT_EQ(f.LcbVendedor->currentText(), QStringLiteral("Vendedor Teste"));
        EXPECT_TRUE(f.DBCkbBloqueado->isChecked());
        EXPECT_EQ(f.DBMemoObs_Bloqueio->toPlainText(), QStringLiteral("Pagamento atrasado"));
        f.PgcCliente->setCurrentWidget(f.TbsFinanceiro);
        EXPECT_EQ(f.DBEdQtde_Func->text(), QStringLiteral("42"));
        EXPECT_EQ(f.CmbTipo_Empresa->currentText(), QStringLiteral("Filial Normal"));
        EXPECT_EQ(f.LbNome_Matriz->text(), QStringLiteral("Matriz Teste Ltda"));
        EXPECT_FALSE(f.DBEdID_Matriz->isReadOnly()) << "a branch names its head office";
        EXPECT_EQ(f.DBEdEmail_Financeiro->text(), QStringLiteral("financeiro@cliente.com.br"));
        EXPECT_TRUE(f.LbEnviarEmailFin->isEnabled());
        f.PgcCliente->setCurrentWidget(f.TbsOperacional);
        EXPECT_EQ(f.DBEdMes_RelAnual->text(), QStringLiteral("12"));
        EXPECT_EQ(f.CmbCipa->currentText(), QStringLiteral("Implantada"));
        EXPECT_TRUE(f.DBDtpDta_Cipa->isEnabled());
        EXPECT_EQ(f.DBDtpDta_Cipa->date(), QDate(2026, 3, 15));
        EXPECT_EQ(f.CmbEx_Resultados->currentText(), QStringLiteral("Não"));
        f.PgcCliente->setCurrentWidget(f.TbsESocial);
        EXPECT_EQ(f.CmbeSocial->currentText(), QStringLiteral("Sim"));
        EXPECT_EQ(f.CmbTransmissor->currentText(), QStringLiteral("Prestador de SST - Procurador"));
        EXPECT_EQ(f.LbNome_Transmissor->text(), QStringLiteral("Prestadora com Certificado"));
        EXPECT_FALSE(f.DBEdID_Transmissor->isReadOnly());
        EXPECT_EQ(f.Certificado.CmbTipo_Certificado->currentText(), QStringLiteral("Não Aplicável"));
    });
}

TEST_F(Clientes, TheCertificatePasswordIsSealedAtRestAndNeverShownAgain)
{
    const int id = salvaCliente();
    editaCliente(id, [&](TFrmCadClientes& f) {
        f.PgcCliente->setCurrentWidget(f.TbsESocial);
        // "A1" without a password or file: both are listed and the save stops.
        f.Certificado.CmbTipo_Certificado->setCurrentIndex(1);
        // Setting the index from code does not make a combo box emit activated, which Qt sends
        // only for a choice by the user. The tests emit it themselves so that the form reacts to
        // the new type.
        emit f.Certificado.CmbTipo_Certificado->activated(1);
        EXPECT_FALSE(f.Certificado.DBEdSenha->isReadOnly());
        EXPECT_EQ(f.Certificado.LbSenha->text(), QStringLiteral("Senha do Certificado *"));
        // The form is put on another page first, so that finding it on the eSocial page after the
        // refusal shows that the save itself went there.
        f.PgcCliente->setCurrentWidget(f.TbsGeral);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.PgcCliente->currentWidget(), f.TbsESocial);
        // The complete text is compared, so both missing items must be listed, in this order and
        // with a carriage return after each.
        EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("Preencha os campos obrigatórios ou inválidos:\r"
                                                          "- Senha do Certificado\r- Arquivo *.pfx\r"));
        ClientDataSet* certs = f.CdsPess_Certs;
        certs->FieldByName(QStringLiteral("Senha"))->SetAsString(QStringLiteral("s3nha-do-pfx"));
        certs->FieldByName(QStringLiteral("Nome_Arquivo"))->SetAsString(QStringLiteral("cliente.pfx"));
        // A real certificate: the server opens the file with the password.
        QTemporaryDir pasta;
        // The same password that protects the generated file is put in the Senha field; with two
        // different ones the server could not open it. The temporary folder lives until the
        // callback ends, long enough for the bytes to be read into the field.
        QString falha;
        QFile pfx(teste::fGeraPfx(pasta.path(), QStringLiteral("Cliente Certificado"), QStringLiteral("s3nha-do-pfx"), 30,
                                  &falha));
        ASSERT_TRUE(pfx.open(QIODevice::ReadOnly)) << falha.toStdString();
        certs->FieldByName(QStringLiteral("Arquivo"))->SetAsBytes(pfx.readAll());
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    const QString guardada = valorSql(QStringLiteral("SELECT Senha FROM Pess_Certs WHERE ID_Pessoa = %1").arg(id)).toString();
    // Checks the stored form from two sides: it must begin with the sealing prefix, and no
    // recognisable piece of the typed password may appear in it.
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("vemo-sb1:"))) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains(QStringLiteral("s3nha")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome_Arquivo FROM Pess_Certs WHERE ID_Pessoa = %1").arg(id)).toString(),
              QStringLiteral("cliente.pfx"));
    // Reopened: the marker, never the password; saving again keeps it.
    editaCliente(id, [&](TFrmCadClientes& f) {
        f.PgcCliente->setCurrentWidget(f.TbsESocial);
        EXPECT_EQ(f.Certificado.CmbTipo_Certificado->currentText(), QStringLiteral("A1"));
        EXPECT_EQ(texto(f.CdsPess_Certs, "Senha"), QStringLiteral("********"));
        f.CdsCli_Ad->Edit();
        f.CdsCli_Ad->FieldByName(QStringLiteral("gerEvS2230"))->SetAsInteger(0);
        // Changing another column of the certificate makes its row part of the save while Senha
        // still holds the marker. The server must take the marker to mean no change, which the
        // comparison with the earlier stored value shows.
        f.CdsPess_Certs->Edit();
        f.CdsPess_Certs->FieldByName(QStringLiteral("EmitidoPor"))->SetAsString(QStringLiteral("AC Teste"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Senha FROM Pess_Certs WHERE ID_Pessoa = %1").arg(id)).toString(), guardada);
    // The client's certificate answers to the clients module's rights.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Pess_Certs WHERE ID_Pessoa = %1").arg(id)).toInt(), 1);
}

TEST_F(Clientes, AProxyTransmitterMustHoldACertificate)
{
    const int id = salvaCliente();
    const int contador = pessoa("Contabilidade Sem Certificado", "Parceiro", false);
    // Contabilidade 0 is what makes the partner an accountant, since 0 means yes in this table
    // too. Both accountants get it, so they differ only in having a certificate or not.
    sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Contabilidade) VALUES (%1, 0)").arg(contador));
    const int contadorCert = pessoa("Contabilidade Certificada", "Parceiro", true);
    sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Contabilidade) VALUES (%1, 0)").arg(contadorCert));
    const int prestadora = pessoa("Prestadora Sem Certificado", "Empresa", false);
    editaCliente(id, [&](TFrmCadClientes& f) {
        f.PgcCliente->setCurrentWidget(f.TbsESocial);
        // The order matters for the end: the one accepted case comes last, so the name label
        // checked after the loop is that of the certified accountant.
        const struct {
            int transmissor;
            int pessoa;
            QString recusa;
        } casos[] = {
            {3, contador, QStringLiteral("Contador - Procurador não encontrado ou Sem Certificado Digital")},
            {1, prestadora, QStringLiteral("Prestador de SST - Procurador não encontrado ou Sem Certificado Digital")},
            // An accountant with a certificate is no provider company.
            {1, contadorCert, QStringLiteral("Prestador de SST - Procurador não encontrado ou Sem Certificado Digital")},
            {3, contadorCert, QString()},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.recusa.toStdString());
            // The stored values begin at 1 and the list positions at 0, so transmitter 1 is item 0
            // and transmitter 3 is item 2.
            f.CmbTransmissor->setCurrentIndex(c.transmissor - 1);
            emit f.CmbTransmissor->activated(c.transmissor - 1);
            EXPECT_FALSE(f.DBEdID_Transmissor->isReadOnly());
            f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Transmissor"))->SetAsInteger(c.pessoa);
            log.clear();
            Guard([&] { f.pSaiTransmissor(); });
            EXPECT_EQ(log.texts().join(u'|'), c.recusa);
        }
        EXPECT_EQ(f.LbNome_Transmissor->text(), QStringLiteral("Contabilidade Certificada"));
        // The employer itself needs no one.
        f.CmbTransmissor->setCurrentIndex(1);
        emit f.CmbTransmissor->activated(1);
        EXPECT_TRUE(f.DBEdID_Transmissor->isReadOnly());
        EXPECT_TRUE(f.CdsCli_Ad->FieldByName(QStringLiteral("ID_Transmissor"))->IsNull());
    });
}

TEST_F(Clientes, SmallBehavioursOfTheForm)
{
    const int id = salvaCliente();
    editaCliente(id, [&](TFrmCadClientes& f) {
        // The links follow their fields.
        EXPECT_FALSE(f.LbEnviarEmail->isEnabled());
        EXPECT_FALSE(f.LbAbrirSite->isEnabled());
        // The links open as soon as the fields get a value; nothing is saved or left in between.
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("ana@cliente.com.br"));
        f.Cadastro()->FieldByName(QStringLiteral("Site"))->SetAsString(QStringLiteral("www.cliente.com.br"));
        EXPECT_TRUE(f.LbEnviarEmail->isEnabled());
        EXPECT_TRUE(f.LbAbrirSite->isEnabled());
        // Enter in a code field moves on.
        f.DBEdCod_Municipio->setFocus();
        emit f.DBEdCod_Municipio->returnPressed();
        EXPECT_FALSE(f.DBEdCod_Municipio->hasFocus());
        // A month out of range and a bad copy list are refused on leaving.
        f.PgcCliente->setCurrentWidget(f.TbsOperacional);
        f.CdsCli_Ad->Edit();
        // 13 is the first value above the range of months. It is replaced by 6 after the check so
        // that it does not get in the way of the confirm tried later in this test.
        f.CdsCli_Ad->FieldByName(QStringLiteral("Mes_Periodico"))->SetAsInteger(13);
        log.clear();
        Guard([&] { f.pSaiMes(f.DBEdMes_Periodico); });
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do mês corretamente.")});
        f.CdsCli_Ad->FieldByName(QStringLiteral("Mes_Periodico"))->SetAsInteger(6);
        f.PgcCliente->setCurrentWidget(f.TbsFinanceiro);
        f.CdsPess_Juridica->Edit();
        f.CdsPess_Juridica->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("fin@cliente.com.br"));
        f.CdsCli_Obs->Append();
        // The blank after the semicolon is what spoils the second address, and it stays in the
        // message, which is why two spaces stand before the address in the expected text. The tab
        // test uses a list without the blank, and that one is saved.
        f.CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))
            ->SetAsString(QStringLiteral("a@cliente.com.br; b@cliente.com.br"));
        log.clear();
        Guard([&] { f.pSaiCopiaEmail(); });
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail inválido  b@cliente.com.br")});
        // Leaving the list checks it; the focus the refusal's box takes does not.
        for (const auto& [razao, vezes] : {std::pair{Qt::TabFocusReason, 1}, std::pair{Qt::ActiveWindowFocusReason, 0}}) {
            log.clear();
            QFocusEvent sai(QEvent::FocusOut, razao);
            QApplication::sendEvent(f.DBMemoEmail_Copia, &sai);
            EXPECT_EQ(log.texts().size(), vezes) << razao;
        }
        // ... and on Confirmar, which keeps the form open.
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail inválido  b@cliente.com.br")});
        f.CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))->SetAsString(QStringLiteral("a@cliente.com.br"));
        // The closing day opens after "Alterar" and locks again at the save.
        EXPECT_TRUE(f.DBEdDia_Fechamento->isReadOnly());
        // LbAlterarClick() asks for confirmation, so the answer is queued just before the call.
        log.answer(mbYes);
        f.LbAlterarClick();
        EXPECT_FALSE(f.DBEdDia_Fechamento->isReadOnly());
        EXPECT_FALSE(f.LbAlterar->isEnabled());
        // "Sem Contrato" disables what a contract bills.
        f.CmbAtendimento->setCurrentIndex(1);
        emit f.CmbAtendimento->activated(1);
        for (QWidget* w : std::initializer_list<QWidget*>{f.CmbVenc_APartir, f.CmbTx_Adm, f.CmbTipo_Empresa})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.DBEdDia_Vencimento->isReadOnly());
        EXPECT_TRUE(f.DBEdQtde_Func->isReadOnly());
        // The contract is put back before the save step so that the lock seen afterwards comes
        // from pSalvaAntes() and not from "Sem Contrato".
        f.CmbAtendimento->setCurrentIndex(0);
        emit f.CmbAtendimento->activated(0);
        f.pSalvaAntes();
        EXPECT_TRUE(f.DBEdDia_Fechamento->isReadOnly());
    });
    // Closing puts back the document's labels of a company.
    dm.CdsClientes->FieldByName(QStringLiteral("Nro_Docto"))->SetDisplayLabel(QStringLiteral("Nº CPF"));
    editaCliente(id, [&](TFrmCadClientes& f) {
        f.Cadastro()->FieldByName(QStringLiteral("IE_RG"))->SetDisplayLabel(QStringLiteral("Nº do RG"));
    });
    EXPECT_EQ(dm.CdsClientes->FieldByName(QStringLiteral("Nro_Docto"))->DisplayLabel(), QStringLiteral("Nº CNPJ"));
    EXPECT_EQ(dm.CdsClientes->FieldByName(QStringLiteral("IE_RG"))->DisplayLabel(), QStringLiteral("Nº Insc. Estadual"));
}

} // namespace

namespace {

TEST_F(Clientes, AfterANormalisationTheListIsReadAgainOnTheSavedClient)
{
    const int id = salvaCliente();
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, Cliente)"
                       " VALUES ((SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas), 'Duplicado Ltda',"
                       " '%1', 1, 1)").arg(kCNPJ));
    // Excludes the saved client, so what is left is the ID of the duplicate just inserted.
    const int outro = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1' AND ID_Pessoa <> %2")
                                   .arg(kCNPJ).arg(id)).toInt();
    ClientDataSet* ds = dm.CdsClientes;
    ds->Close();
    // The list is opened with both holders, unlike editaCliente(), which loads only one: the
    // effect on the other row has to be seen in the dataset itself.
    pSetDMModulo(24, QStringLiteral("P.ID_Pessoa IN (%1, %2)").arg(id).arg(outro), QString());
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 2);
    // The form edits the current record, so the cursor must stand on the client that is to change
    // its number.
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Pessoa"), id));
    comForm<TFrmCadClientes>(24, acEditar, [&](TFrmCadClientes& f) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(kOutroCNPJ);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    // The list was read again: the other row is the principal holder now,
    // and the list stands on the client saved.
    ASSERT_TRUE(ds->Active());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), id);
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Pessoa"), outro));
    // The duplicate was loaded with NroDocto_Obrig 1, and nothing here edits that row in the
    // dataset. A 0 can therefore only come from reading the list again after the server changed
    // it.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NroDocto_Obrig"))->AsInteger(), 0);
}

} // namespace

namespace {

TEST_F(Clientes, ASellerCannotChangeAnotherSellersClient)
{
    const int id = salvaCliente();
    const int eu = fIDUsuarioLogado();
    ASSERT_GT(eu, 0);
    // Keeps the user's present seller flag; the text is empty when there is no row, and the guard
    // uses that to decide between deleting and restoring.
    const QString antes = valorSql(QStringLiteral("SELECT Vendedor FROM Usu_Ad WHERE ID_Usuario = %1").arg(eu)).toString();
    // Vendedor 0 makes the logged-in user a seller, by the same rule of 0 for yes, whether or not
    // the user already has a row in Usu_Ad.
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario, Vendedor) VALUES (%1, 0)"
                       " ON CONFLICT (ID_Usuario) DO UPDATE SET Vendedor = 0").arg(eu));
    // The guard runs however the test ends, including the early return of a failed ASSERT. Without
    // it the user would remain a seller and the tests after this one would meet locked fields.
    const auto volta = qScopeGuard([&] {
        if (antes.isEmpty())
            sql(QStringLiteral("DELETE FROM Usu_Ad WHERE ID_Usuario = %1").arg(eu));
        else
            sql(QStringLiteral("UPDATE Usu_Ad SET Vendedor = %1 WHERE ID_Usuario = %2").arg(antes).arg(eu));
    });
    const int outroVendedor = pessoa("Outro Vendedor", "Usuario", false);
    // Both halves use the same client and change only its seller, so a field that was locked for
    // another reason would fail in the round where it should be open.
    for (const int vendedor : {outroVendedor, eu}) {
        SCOPED_TRACE(vendedor == eu ? "the user's own client" : "another seller's client");
        sql(QStringLiteral("UPDATE Cli_AD SET ID_Vendedor = %1 WHERE ID_Cliente = %2").arg(vendedor).arg(id));
        editaCliente(id, [&](TFrmCadClientes& f) {
            f.PgcCliente->setCurrentWidget(f.TbsComercial);
            const bool livre = vendedor == eu;
            EXPECT_EQ(f.DBEdID_Midia->isReadOnly(), !livre);
            for (QWidget* w : std::initializer_list<QWidget*>{f.LbPesqMidia, f.LcbVendedor, f.LcbContatoCml, f.LcbGestor,
                                                              f.LcbTabPreco})
                EXPECT_EQ(w->isEnabled(), livre) << w->objectName().toStdString();
        });
    }
}

} // namespace

namespace {

TEST_F(Clientes, TheMainActivityIsTypedByItsCodeOrPickedInTheSearch)
{
    // On a conflict the row is set back to these values, because the test compares description,
    // grade and rate with them exactly.
    sql(QStringLiteral("INSERT INTO CNAE (ID_CNAE, Cod_CNAE, Descricao, Grau_Risco, Pct_RAT) VALUES"
                       " (990001, '9990001', 'Atividade de Teste do Cliente', 3, 2.5) ON CONFLICT (ID_CNAE) DO UPDATE"
                       " SET Cod_CNAE = EXCLUDED.Cod_CNAE, Descricao = EXCLUDED.Descricao, Grau_Risco = 3, Pct_RAT = 2.5"));
    // The search dialog reaches only the modules the user's rights list (CNAE).
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (1, 1, 1, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    const int id = salvaCliente();
    // Turns an empty activity into 0 so that one comparison covers both a chosen code and none.
    const auto idCnae = [](TFrmCadClientes& f) {
        const Field* c = f.CdsPess_Juridica->FieldByName(QStringLiteral("ID_CNAE"));
        return c->IsNull() ? 0 : c->AsInteger();
    };
    editaCliente(id, [&](TFrmCadClientes& f) {
        // The saved activity shows its code, in its mask.
        EXPECT_EQ(f.EdCod_CNAE->Text(), codigoCnae);
        // Builds the expected mask from the bare code: four digits, one, then the rest, so 9990001
        // would read 9990-0-01. Text() gives the digits alone and EditText() what is shown.
        EXPECT_EQ(f.EdCod_CNAE->EditText(),
                  codigoCnae.left(4) + u'-' + codigoCnae.mid(4, 1) + u'-' + codigoCnae.mid(5));
        EXPECT_FALSE(f.LbDsc_CNAE->text().isEmpty());
        EXPECT_FALSE(f.DBEdPct_RAT->isReadOnly());
        // An unknown code is refused and the activity kept.
        f.EdCod_CNAE->SetText(QStringLiteral("0000000"));
        log.clear();
        Guard([&] { f.pSaiCNAE(); });
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
        // The edit holds a code that does not exist, but the record must still point to the
        // activity saved before.
        EXPECT_EQ(idCnae(f), cnae);
        // A code of the catalogue: its description, risk grade and rate.
        f.EdCod_CNAE->SetText(QStringLiteral("9990001"));
        log.clear();
        Guard([&] { f.pSaiCNAE(); });
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(idCnae(f), 990001);
        EXPECT_EQ(f.LbDsc_CNAE->text(), QStringLiteral("Atividade de Teste do Cliente"));
        EXPECT_EQ(f.LbGrau_Risco->text(), QStringLiteral("3"));
        EXPECT_EQ(f.LbRAT_CNAE->text(), QStringLiteral("2,50%"));
        // Emptied: no activity, and no revised rate beside none.
        f.EdCod_CNAE->SetText(QString());
        // Leaving the box empty is accepted at this point and clears everything that hangs on the
        // activity. The requirement is enforced only at the save, as the refusal just below shows.
        f.pSaiCNAE();
        EXPECT_EQ(idCnae(f), 0);
        EXPECT_TRUE(f.LbDsc_CNAE->text().isEmpty());
        EXPECT_TRUE(f.LbGrau_Risco->text().isEmpty());
        EXPECT_TRUE(f.DBEdPct_RAT->isReadOnly());
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Na aba geral, é obrigatório o preenchimento da Classificação"
                                                          " Nacional de Atividade Econômica - CNAE")});
        // Picked in the search by its description.
        {
            // The search is modal, so the code that answers it has to be installed before the link
            // is activated; the activation does not return until the dialog closes. The inner
            // block ends the scope straight after.
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Atividade de Teste do Cliente")); });
            emit f.LbPesqCNAE->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(f.EdCod_CNAE->Text(), QStringLiteral("9990001"));
        EXPECT_EQ(idCnae(f), 990001);
        EXPECT_FALSE(f.DBEdPct_RAT->isReadOnly());
        // The catalogue dataset is shared through dm, and the search must leave it closed again
        // once the choice is made.
        EXPECT_FALSE(dm.CdsCNAE->Active());
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_CNAE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(id)).toInt(), 990001);
}

TEST_F(Clientes, MunicipalitySearchComplementsAndTheHiddenMedicalDocuments)
{
    const int id = salvaCliente();
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    // Adds a second model, form 2, to slot 33, so that the audiometry list has something to choose
    // besides its standard form. The guard removes it at the end, since the counts of these lists
    // are compared with the table.
    sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao) VALUES (33, 2, 'Audiometria do Cliente')"
                       " ON CONFLICT DO NOTHING"));
    const auto remove = qScopeGuard([] { sql(QStringLiteral("DELETE FROM Pack_Cfg WHERE ID_Pack = 33 AND ID_Form = 2")); });
    editaCliente(id, [&](TFrmCadClientes& f) {
        ClientDataSet* ds = f.Cadastro();
        // The municipality's search writes the code and the state.
        {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Botucatu")); });
            emit f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
        EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
        // ... and the edits show them.
        EXPECT_EQ(f.DBEdCod_Municipio->text(), QString::number(botucatu));

        // "Complementos": who created the client and when.
        EXPECT_TRUE(f.EdUsuario->text().isEmpty());
        f.PgcGeral->setCurrentWidget(f.TbsComplementos);
        EXPECT_EQ(f.EdUsuario->text(),
                  valorSql(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1")
                               .arg(ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->AsInteger()))
                      .toString());
        EXPECT_TRUE(f.EdCadastro->text().startsWith(ds->FieldByName(QStringLiteral("Dta_Cad"))->AsString()))
            << f.EdCadastro->text().toStdString();
        EXPECT_FALSE(f.EdCadastro->text().trimmed().isEmpty());

        // "Documentos Médicos": hidden; each model list holds its slot's
        // forms; a standard document chooses neither model nor anamnesis.
        f.PgcCliente->setCurrentWidget(f.TbsOperacional);
        // isHidden() asks whether the box itself was hidden. isVisible() would be false as well
        // for a box that merely sits on a page not shown.
        EXPECT_TRUE(f.GbxDocumentos->isHidden());
        // The position in this array is the position in the form's arrays of controls, so index 2,
        // used below, is slot 33, the audiometry.
        const int pacotes[] = {31, 32, 33, 34, 37};
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(f.CmbModelosDocumento[k]->count(), linhas(QStringLiteral("Pack_Cfg"),
                                                                QStringLiteral("ID_Pack = %1").arg(pacotes[k])));
            EXPECT_EQ(f.CmbModelosDocumento[k]->currentIndex(), 0); // form 1
            EXPECT_TRUE(f.CmbTiposDocumento[k]->isEnabled());
            EXPECT_FALSE(f.CmbModelosDocumento[k]->isEnabled());
        }
        EXPECT_EQ(f.LcbAnamneses[2]->currentText(), QStringLiteral("Audiometria"));
        // The audiometry made customised opens its model and anamnesis.
        f.CmbTiposDocumento[2]->setCurrentIndex(1);
        emit f.CmbTiposDocumento[2]->activated(1);
        EXPECT_TRUE(f.CmbModelosDocumento[2]->isEnabled());
        EXPECT_TRUE(f.LcbAnamneses[2]->isEnabled());
        EXPECT_FALSE(f.CmbModelosDocumento[0]->isEnabled());
        const int item = f.CmbModelosDocumento[2]->findText(QStringLiteral("Audiometria do Cliente"));
        // The position has to be 1, right after the standard form at 0. ASSERT also stops the
        // callback if the text was not found, as findText() would give -1.
        ASSERT_EQ(item, 1);
        f.CmbModelosDocumento[2]->setCurrentIndex(item);
        emit f.CmbModelosDocumento[2]->activated(item);
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    // 1|2|0|1 reads: audiometry customised with form 2, medical record untouched as standard with
    // form 1. The second pair shows that changing one slot did not spill over into another.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Audio, ID_FrmAudio, Tipo_Prontuario, ID_FrmProntuario)"
                                      " FROM Cli_AD WHERE ID_Cliente = %1").arg(id))
                  .toString(),
              QStringLiteral("1|2|0|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Cod_Municipio, UF) FROM Pessoas WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("%1|SP").arg(botucatu));
}

// "Libera alteração" needs another user than the one logged in: the logged
// user's own login and password are refused with the release message and
// the protected fields stay locked; another user's release unlocks them.
TEST_F(Clientes, ProtectedFieldsAreReleasedOnlyByAnotherUser)
{
    const int id = salvaCliente();
    const int logado = vemo::testing::TestServer::testUserId();
    // The second user is created only when missing and is not removed, so later runs reuse it. The
    // password goes in as a hash made by the server's own function, which is what the release is
    // checked against.
    if (linhas(QStringLiteral("Usu_Cfg"), QStringLiteral("Usuario = 'liberador'")) == 0) {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (960500, 'Liberador', 2, 0)"));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (960500, 'liberador')"));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (960500)"));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (960500, '%1')")
                .arg(server::fHashSenha(QStringLiteral("Lib3ra"))));
    }
    // The local variable hides the fixture's method of the same name, so the call needs this-> to
    // compile.
    this->logado(logado, 1);
    const struct {
        QString usuario;
        QString senha;
        bool liberado;
        QStringList mensagens;
    } casos[] = {
        {vemo::testing::TestServer::testLogin(), vemo::testing::TestServer::testPassword(), false,
         {kMsgLiberacaoOutroUsuario}},
        {QStringLiteral("liberador"), QStringLiteral("Lib3ra"), true, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        editaCliente(id, [&](TFrmCadClientes& f) {
            ASSERT_TRUE(f.DBEdNome->isReadOnly());
            // Starts with a value the box would not show. Should the dialog not open, the question
            // mark remains and the check for an empty login fails instead of passing by accident.
            QString loginMostrado = QStringLiteral("?");
            {
                ModalScope confirma([&](QDialog* d) {
                    auto* c2 = qobject_cast<TFrmConfir_Usuario*>(d);
                    // Any other dialog is cancelled, so an unexpected one ends in a failed check
                    // and does not leave the test waiting.
                    if (!c2)
                        return int(mrCancel);
                    loginMostrado = c2->EdUsuario->text();
                    c2->EdUsuario->setText(c.usuario);
                    c2->EdSenha->setText(c.senha);
                    c2->BtnOk->click();
                    return c2->result();
                });
                log.clear();
                f.LbLiberaClick();
            }
            EXPECT_EQ(loginMostrado, QString()) << "the box does not offer the logged user's login";
            EXPECT_EQ(log.texts(), c.mensagens);
            // The same three edits are checked in both cases: still locked after the refusal, open
            // after the release. The form is opened anew for each case, so a release does not
            // carry over.
            for (DBEdit* e : {f.DBEdNome, f.DBEdNro_Docto, f.DBEdIE_RG})
                EXPECT_EQ(e->isReadOnly(), !c.liberado) << e->objectName().toStdString();
        });
    }
}

// A town's name typed where the municipality's code goes never reaches a
// statement: the search opens on it as "Pesquisar" does; nothing chosen
// there leaves the code as it was, with a message in Portuguese.
TEST_F(Clientes, ANameTypedInTheMunicipalityBoxIsLookedUpAsItsSearchDoes)
{
    const int id = salvaCliente();
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    const struct {
        const char* nome;
        bool escolhe;
        bool enter; // Enter instead of leaving the box
    } casos[] = {{"left, chosen", true, false}, {"Enter, chosen", true, true}, {"left, cancelled", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        editaCliente(id, [&](TFrmCadClientes& f) {
            ClientDataSet* ds = f.Cadastro();
            // The stored code is read on each opening, as the cancelled case has to find exactly
            // this number in the field and in the edit again.
            const int antes = ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger();
            QString pesquisado;
            ModalScope pesquisa([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (!p)
                    return int(mrCancel);
                pesquisado = p->EdTextoPesquisa->text();
                // Accepts the record only if the search found a single one, so the test cannot
                // pick a wrong town from a longer list. With more or fewer matches it cancels, and
                // the checks after it fail.
                if (!c.escolhe || p->DsPesquisa->DataSet()->RecordCount() != 1)
                    return int(mrCancel);
                p->BtnOk->click();
                return p->result();
            });
            log.clear();
            f.DBEdCod_Municipio->setFocus();
            f.DBEdCod_Municipio->setText(QStringLiteral("Botucatu"));
            // setText() does not emit textEdited, the signal that marks typing by a user, so it is
            // sent by hand; the text counts as waiting to be committed only after that.
            emit f.DBEdCod_Municipio->textEdited(f.DBEdCod_Municipio->text());
            if (c.enter) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(f.DBEdCod_Municipio, &enter);
            } else {
                emit f.DBEdCod_Municipio->editingFinished();
                // Leaving the box is imitated in two steps, the signal and then the commit. The
                // name must have been dealt with by then: pending() false means no unprocessed
                // text is left that could reach the dataset later.
                f.DBEdCod_Municipio->commit();
            }
            EXPECT_EQ(pesquisado, QStringLiteral("Botucatu"));
            EXPECT_FALSE(f.DBEdCod_Municipio->pending());
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), c.escolhe ? botucatu : antes);
            if (c.escolhe) {
                EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
                EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            } else {
                // After a cancel the box shows the earlier number again and not the typed name, so
                // what is seen and what is stored agree.
                EXPECT_EQ(f.DBEdCod_Municipio->text(), QString::number(antes));
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("Digite o código (somente números) ou escolha-o em \"Pesquisar\".")});
            }
        });
    }
    // Typed by name and left by the keyboard, as a user does: one search.
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "Tab");
        editaCliente(id, [&](TFrmCadClientes& f) {
            ClientDataSet* ds = f.Cadastro();
            int buscas = 0;
            ModalScope pesquisa([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                if (!p)
                    return int(mrCancel);
                ++buscas;
                // Searches are counted, and any after the first is cancelled, so a repeated one
                // shows in the count and cannot hide behind a second correct choice.
                if (buscas > 1 || p->DsPesquisa->DataSet()->RecordCount() != 1)
                    return int(mrCancel);
                p->BtnOk->click();
                return p->result();
            });
            QWidget* pagina = f.DBEdCod_Municipio->parentWidget();
            // Climbs from the box to the tab page that holds it. Qt puts a page inside a stacked
            // widget that belongs to the QTabWidget, so the page is the widget whose grandparent
            // is the tab widget. It must be the current page, as a hidden edit cannot take the
            // focus.
            while (pagina && !qobject_cast<QTabWidget*>(pagina->parentWidget() ? pagina->parentWidget()->parentWidget()
                                                                                : nullptr))
                pagina = pagina->parentWidget();
            if (pagina)
                qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget())->setCurrentWidget(pagina);
            // Key presses and focus changes act as for a user only in an active window, so the
            // form is activated and the pending events are handled before typing starts.
            QApplication::setActiveWindow(&f);
            f.DBEdCod_Municipio->setFocus();
            QApplication::processEvents();
            log.clear();
            // Selecting the old code makes the typed name replace it; otherwise the letters would
            // be added to the number.
            f.DBEdCod_Municipio->selectAll();
            QTest::keyClicks(f.DBEdCod_Municipio, QStringLiteral("Botucatu"));
            QTest::keyClick(f.DBEdCod_Municipio, enter ? Qt::Key_Return : Qt::Key_Tab);
            QApplication::processEvents();
            // If the focus is still in the box after the first key, it is left with a Tab. That
            // second way out is the one that must not open the search again.
            if (QApplication::focusWidget() == f.DBEdCod_Municipio)
                QTest::keyClick(f.DBEdCod_Municipio, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(buscas, 1);
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
            EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        });
    }
    // A municipality typed by its code brings its state, as a choice does.
    const QString codigo =
        valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE UF = 'MG' ORDER BY Cod_Municipio LIMIT 1")).toString();
    const QString nome = valorSql(QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = %1").arg(codigo)).toString();
    ASSERT_FALSE(codigo.isEmpty());
    editaCliente(id, [&](TFrmCadClientes& f) {
        ClientDataSet* ds = f.Cadastro();
        // Makes sure the state differs beforehand, so that finding MG afterwards proves it was
        // brought by the code.
        ASSERT_NE(texto(ds, "UF"), QStringLiteral("MG"));
        log.clear();
        f.DBEdCod_Municipio->setFocus();
        f.DBEdCod_Municipio->setText(codigo);
        emit f.DBEdCod_Municipio->textEdited(f.DBEdCod_Municipio->text());
        emit f.DBEdCod_Municipio->editingFinished();
        f.DBEdCod_Municipio->commit();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsString(), codigo);
        EXPECT_EQ(f.LbNome_Municipio->text(), nome);
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("MG"));
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    });
}

// The municipality typed by its name in the client's box and the box left
// as a user leaves it, the search answered as a user answers it
// (pEscolheBotucatu): one search, the municipality and its state chosen, no
// message.
TEST_F(Clientes, AMunicipalityChosenInItsSearchIsNotSearchedAgain)
{
    const int id = salvaCliente();
    for (const SaidaCodigo sai : {SaidaCodigo::Clique, SaidaCodigo::Tab, SaidaCodigo::Enter}) {
        // Three ways of leaving the box times two ways of choosing in the search give six runs.
        // Each opens the client again, so a municipality chosen in one run, which is not saved,
        // does not help the next.
        for (const bool duploClique : {true, false}) {
            SCOPED_TRACE(fNomeSaida(sai, duploClique));
            editaCliente(id, [&](TFrmCadClientes& f) {
                pEscolheBotucatu(f, f.DBEdCod_Municipio, f.DBEdBairro, f.Cadastro(), sai, duploClique, log);
                EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
            });
        }
    }
}

} // namespace

namespace {

// The client's "Comercial", "Financeiro" and "Operacional" pages are shown
// by their resources' access: a user given only the rights editor's ticks
// sees the pages whose boxes were ticked (any box grants it) and no other.
TEST_F(Clientes, AClientsPagesFollowTheirResourcesTicksInTheRightsEditor)
{
    const int id = salvaCliente();
    using C = config::CaixaAcesso;
    constexpr int kEngenheiro = 8801;
    // Logs in as a new user whose rights come only from the boxes ticked in the callback, in the
    // way the rights editor would write them. The pages seen afterwards are therefore the result
    // of those ticks.
    entraComoUsuario(kEngenheiro, QStringLiteral("Engenheiro Clientes"), 2, QStringLiteral("engenheiro88"),
                     QStringLiteral("3ngenh88"), [this] {
                         direitosDoEditor(kEngenheiro, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 1);
                             // The entry with resource 0 gives the rights on module 24 itself,
                             // without which the client could not be opened for editing; the
                             // numbers after it are the module's resources. Resource 2 gets no
                             // tick, and the financial page is the one expected to be missing.
                             marca(m, 1, 24, 0, {C::Consultar, C::Alterar});
                             marca(m, 1, 24, 1, {C::Alterar});   // "Aba Comercial": edit (view with it)
                             marca(m, 1, 24, 3, {C::Incluir});   // "Contrato"
                             marca(m, 1, 24, 4, {C::Consultar}); // "Aba Operacional": view
                         });
                     });
    // editaCliente() returns without calling the function when the client cannot be opened. The
    // flag turns that silent way out into a failure.
    bool visto = false;
    editaCliente(id, [&](TFrmCadClientes& f) {
        visto = true;
        const auto mostrada = [&f](QWidget* w) { return f.PgcCliente->isTabVisible(f.PgcCliente->indexOf(w)); };
        EXPECT_TRUE(mostrada(f.TbsComercial));
        EXPECT_FALSE(mostrada(f.TbsFinanceiro)) << "no box of it ticked";
        EXPECT_TRUE(mostrada(f.TbsOperacional));
        // Both granted pages are actually entered, so that a read refused on entering would leave
        // a message; the empty log checked at the end shows there was none.
        f.PgcCliente->setCurrentWidget(f.TbsComercial);
        f.PgcCliente->setCurrentWidget(f.TbsOperacional);
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(log.texts(), QStringList());
}

} // namespace
