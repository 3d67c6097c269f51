// The contact and technical professional records against a real server: a
// new person through the pre-check with its physical-person row, a person
// of another role taking the role on the same row, the CPF typed later, the
// observation emptied, the all-or-nothing save, the professions' fields, the
// trainer's checks and the scanned signature.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadContatos.h"
#include "clients/UCadProfissionais.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QImage>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Three CPFs whose two check digits are valid, so the form takes them. For 529982247 the weighted
// sum with 10 down to 2 is 295 and 2950 mod 11 gives 2; with 11 down to 2, counting that 2, it is
// 347 and 3470 mod 11 gives 5, hence the ending 25. SetUp deletes the people who hold these
// numbers, so a new CPF for the tests must join its list too.
const QString kCPF = QStringLiteral("52998224725");
const QString kOutroCPF = QStringLiteral("11144477735");
const QString kTerceiroCPF = QStringLiteral("39053344705");

// Fixture for the contact form (module 116) and the technical professional form (module 117). A
// test drives the real form inside comForm and then reads the rows back with SQL, so what is
// checked is what the server stored, not what the form shows. The messages land in the shared log,
// which confirma and recusa clear before they click. The datasets live in the shared dm, where the
// Tag of the role field carries the saved person's id back to the opener.
class PessoasFisicas : public CadastrosServidor {
protected:
    // This hides the base class's function of the same name, so the base must be called here, and
    // first, before the rights are inserted. ON CONFLICT DO NOTHING lets the suite run again on a
    // database that already has them.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        // The search dialog reaches only the modules the user's rights list (CBO).
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 1, 3, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Clears what an earlier run left, including one that stopped halfway. The CPF catches
        // people whatever their name, and the name pattern catches those made without a CPF, so a
        // name given to a new test person should contain "Teste Pessoa Física".
        for (const QString& cpf : {kCPF, kOutroCPF, kTerceiroCPF})
            remove(QStringLiteral("Nro_Docto = '%1'").arg(cpf));
        remove(QStringLiteral("Nome LIKE '%Teste Pessoa Física%'"));
    }

    static void remove(const QString& condicao)
    {
        const QString ids = QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE %1)").arg(condicao);
        // Prof_Cfg goes first because its rows are found through Pessoas: once the people are
        // deleted, the subselect would find no ids and the configurations would stay behind.
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional IN ") + ids);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ") + condicao);
    }

    // A person row made directly; returns its id.
    static int pessoa(const QString& nome, const QString& cpf, int obrig, const char* papel)
    {
        // The id is taken well above the highest one in use: with 40 as the highest it is 1040,
        // and in an empty table 1000.
        const int id = valorSql(QStringLiteral("SELECT coalesce(max(ID_Pessoa), 0) + 1000 FROM Pessoas")).toInt();
        // The role is a column name, so it is pasted in as %1 and gets the fixed value 1. An empty
        // CPF becomes NULL through NULLIF. ID_Usu_Cad is 77, a mark by which a test can tell that
        // the form updated this row instead of writing a new one. No Pess_Fisica row is made here.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, NroDocto_Obrig, %1, Status, ID_Usu_Cad,"
                           " Tipo_Pessoa) VALUES (%2, '%3', NULLIF('%4', ''), %5, 1, 0, 77, 0)")
                .arg(QString::fromLatin1(papel))
                .arg(id)
                .arg(nome, cpf)
                .arg(obrig));
        return id;
    }

    // Positions the module dataset on the person and opens its form for edit.
    template <class F>
    void edita(qint16 modulo, ClientDataSet* ds, int id, const std::function<void(F&)>& fn)
    {
        // Closed first so that Open reads the person again from the server with the new filter,
        // not the rows of the previous edit. F has to be named in the call, since it cannot be
        // deduced from a lambda.
        ds->Close();
        pSetDMModulo(modulo, QStringLiteral("P.ID_Pessoa = %1").arg(id), QString());
        ds->Open();
        // A fatal assertion returns from this helper alone: the form is not opened, and the
        // calling test goes on with its next line.
        ASSERT_EQ(ds->RecordCount(), 1);
        comForm<F>(modulo, acEditar, fn, log);
    }

    // Reads several columns of one row as a single text, such as "1|0|77". concat_ws skips NULLs
    // together with their separator, so a NULL column shortens the text instead of leaving an
    // empty place. Keep this in mind when counting positions in an expected value.
    static QString linha(const QString& colunas, const QString& tabela, const QString& condicao)
    {
        return valorSql(QStringLiteral("SELECT concat_ws('|', %1) FROM %2 WHERE %3").arg(colunas, tabela, condicao))
            .toString();
    }

    // A person not found reads as 0, which is why the tests check that the id is above 0 before
    // they use it in a condition.
    static int idDe(const QString& cpf)
    {
        return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(cpf)).toInt();
    }

    // Confirms and expects the form to close. If it stays open, the messages it showed are printed
    // with the failure, which usually tells why the save was refused.
    void confirma(TFrmCadastro& f)
    {
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }

    // A postal code of the server's table (the values of its row, the code
    // first), looked up through the server (Pesq_CEP 1).
    void cepDoServidor(const QString& linha)
    {
        // Takes the quoted code out of the values: for "('99999002', 'R', ..." the ten characters
        // from position 1 are '99999002' with both quotes. The code must therefore come first and
        // have eight digits. Deleting it beforehand lets the insert run again.
        sql(QStringLiteral("DELETE FROM CEP WHERE Cep = %1").arg(linha.mid(1, 10)));
        sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                           " VALUES ") + linha);
        // The setting is loaded into the shared dm and outlives the test, so callers close
        // CdsCfgConn with a scope guard as soon as this returns.
        DataPacket cfg;
        cfg.fields = {FieldDef{"Pesq_CEP", FieldType::SmallInt}};
        cfg.rows = {{1}};
        dm.CdsCfgConn->SetData(cfg);
    }

    // Confirmar refused with the message; the form stays open.
    void recusa(TFrmCadastro& f, const QString& mensagem)
    {
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        // Compares the whole list, so a second message fails the test just as a wrong one does. A
        // form with several things missing must report the first and stop.
        EXPECT_EQ(log.texts(), QStringList{mensagem});
    }
};

// --- Contacts -------------------------------------------------------------------------------

TEST_F(PessoasFisicas, NewContactIsSavedWithItsPhysicalRowAndLinksThroughTheMarker)
{
    comForm<TFrmCadContatos>(116, acIncluir, [&](TFrmCadContatos& f) {
        // Modo tells how the form was entered. In these tests it is 0 for a new person, 1 for a
        // record opened for edit and 2 when the CPF belongs to a person who has another role.
        EXPECT_EQ(f.Modo(), 0);
        // The CPF typed in the pre-check is the principal document: asterisk
        // shown, no longer editable.
        EXPECT_FALSE(f.LbCPFObrigatorio->isHidden());
        EXPECT_TRUE(f.DBEdNro_Docto->isReadOnly());
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana Teste Pessoa Física"));
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(1);
        f.CdsPess_Obs->Append();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Prefere e-mail"));
        confirma(f);
    }, log, fPreCadastro(kCPF));
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    const QString p = QStringLiteral("ID_Pessoa = %1").arg(id);
    // Of the ten role columns just Contato is 1. NroDocto_Obrig 0 marks the CPF as the principal
    // document, and 1 would mean that it is not.
    EXPECT_EQ(linha(QStringLiteral("Contato, Usuario, Empresa, Prospect, Cliente, Fornecedor, Parceiro, Cli_Parceiro,"
                                   " Profissional, Funcionario, NroDocto_Obrig, Status"),
                    QStringLiteral("Pessoas"), p),
              QStringLiteral("1|0|0|0|0|0|0|0|0|0|0|0"));
    // Sexo is the one value here that the test typed; the others are filled in without it.
    // indTreiCapProf is reversed: 1 means not a trainer, and the trainer test further down ends
    // with 0.
    EXPECT_EQ(linha(QStringLiteral("Cod_Pais, CategoriaCNH, Sexo, Est_Civil, indTreiCapProf, Foto, Mailing"),
                    QStringLiteral("Pess_Fisica"), p),
              QStringLiteral("105|0|1|0|1|1|0"));
    EXPECT_EQ(linha(QStringLiteral("Obs"), QStringLiteral("Pess_Obs"), p), QStringLiteral("Prefere e-mail"));
    // The opener reads the saved contact from the marker.
    EXPECT_EQ(dm.CdsContatos->FieldByName(QStringLiteral("Contato"))->Tag(), id);
}

TEST_F(PessoasFisicas, APersonOfAnotherRoleBecomesAContactOnTheSameRowAndCancelLinksNothing)
{
    const int id = pessoa(QStringLiteral("Fornecedor Teste Pessoa Física"), kCPF, 0, "Fornecedor");
    // Cancelled: the marker goes back to 0 and the row is left as it was.
    log.answer(mbYes); // include the person as a contact
    // The form is left without Confirmar. While it is open the marker already holds the person's
    // id, so it has to be reset on the way out, or the opener would link a person who was not made
    // a contact.
    comForm<TFrmCadContatos>(116, acIncluir, [&](TFrmCadContatos& f) {
        EXPECT_EQ(f.Modo(), 2);
        EXPECT_EQ(f.Marcador(), id);
    }, log, fPreCadastro(kCPF));
    EXPECT_EQ(dm.CdsContatos->FieldByName(QStringLiteral("Contato"))->Tag(), 0);
    EXPECT_EQ(linha(QStringLiteral("Contato"), QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(id)),
              QStringLiteral("0"));

    // The form is entered a second time from the same starting point, so the question comes again
    // and needs its own answer.
    log.answer(mbYes);
    comForm<TFrmCadContatos>(116, acIncluir, [&](TFrmCadContatos& f) {
        EXPECT_EQ(f.Modo(), 2);
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger(), id);
        confirma(f);
    }, log, fPreCadastro(kCPF));
    EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCPF)), 1);
    // Contato is added while Fornecedor stays, and the 77 given by pessoa() is still there: the
    // existing row was updated, keeping who registered it.
    EXPECT_EQ(linha(QStringLiteral("Contato, Fornecedor, ID_Usu_Cad, Status"), QStringLiteral("Pessoas"),
                    QStringLiteral("ID_Pessoa = %1").arg(id)),
              QStringLiteral("1|1|77|0"));
    // pessoa() inserted no physical-person row, so this one comes from the confirm.
    EXPECT_EQ(linhas(QStringLiteral("Pess_Fisica"), QStringLiteral("ID_Pessoa = %1").arg(id)), 1);
    EXPECT_EQ(dm.CdsContatos->FieldByName(QStringLiteral("Contato"))->Tag(), id);
}

// A valid CPF typed on a person who had none becomes the principal document (NroDocto_Obrig 0) if
// nobody else holds it. If another person does, it is still saved, but with NroDocto_Obrig 1, and
// the field stays editable.
TEST_F(PessoasFisicas, ACPFTypedLaterIsPrincipalUnlessAnotherPersonHoldsIt)
{
    pessoa(QStringLiteral("Dono Teste Pessoa Física"), kOutroCPF, 0, "Fornecedor");
    const int id = pessoa(QStringLiteral("Contato Teste Pessoa Física"), QString(), 1, "Contato");
    // Opens the contact again, types the CPF and confirms; an empty message means that the save is
    // expected to succeed. It also checks at each opening that the field is still editable, so it
    // cannot be used any more once a CPF has become principal. That is why the free CPF is tried
    // last.
    const auto tipoCPF = [&](const QString& cpf, const QString& mensagem) {
        edita<TFrmCadContatos>(116, dm.CdsContatos, id, [&](TFrmCadContatos& f) {
            EXPECT_EQ(f.Modo(), 1);
            // Not a principal document: editable, no asterisk.
            EXPECT_FALSE(f.DBEdNro_Docto->isReadOnly());
            EXPECT_TRUE(f.LbCPFObrigatorio->isHidden());
            f.Cadastro()->Edit();
            f.Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->SetAsString(cpf);
            if (mensagem.isEmpty())
                confirma(f);
            else
                recusa(f, mensagem);
        });
    };
    const QString obrig = QStringLiteral("SELECT concat_ws('|', Nro_Docto, NroDocto_Obrig) FROM Pessoas WHERE ID_Pessoa = %1")
                              .arg(id);
    // The last check digit should be 5, not 4. After the refusal the row still has no CPF, so
    // concat_ws drops the NULL and the expected text is "1" alone. The next two calls give
    // "11144477735|1" and "52998224725|0".
    tipoCPF(QStringLiteral("52998224724"), QStringLiteral("Número do CPF inválido!"));
    EXPECT_EQ(valorSql(obrig).toString(), QStringLiteral("1"));
    tipoCPF(kOutroCPF, QString());
    EXPECT_EQ(valorSql(obrig).toString(), kOutroCPF + QStringLiteral("|1"));
    tipoCPF(kCPF, QString());
    EXPECT_EQ(valorSql(obrig).toString(), kCPF + QStringLiteral("|0"));
    // Now the principal document: locked, with its asterisk.
    edita<TFrmCadContatos>(116, dm.CdsContatos, id, [&](TFrmCadContatos& f) {
        EXPECT_TRUE(f.DBEdNro_Docto->isReadOnly());
        EXPECT_FALSE(f.LbCPFObrigatorio->isHidden());
    });
}

// An observation left empty is not stored as a blank row: the save removes the Pess_Obs row
// altogether.
TEST_F(PessoasFisicas, EmptyingAContactsObservationDeletesIt)
{
    const int id = pessoa(QStringLiteral("Obs Teste Pessoa Física"), QString(), 1, "Contato");
    sql(QStringLiteral("INSERT INTO Pess_Obs (ID_Pessoa, Obs) VALUES (%1, 'Antiga')").arg(id));
    edita<TFrmCadContatos>(116, dm.CdsContatos, id, [&](TFrmCadContatos& f) {
        ASSERT_EQ(f.CdsPess_Obs->RecordCount(), 1);
        f.CdsPess_Obs->Edit();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QString());
        confirma(f);
    });
    EXPECT_EQ(linhas(QStringLiteral("Pess_Obs"), QStringLiteral("ID_Pessoa = %1").arg(id)), 0);
}

// A trigger makes the server refuse the physical-person row, to prove that the person, the
// physical row and the observation are saved together or not at all, and that the form keeps what
// was typed so that the same Confirmar can be tried again.
TEST_F(PessoasFisicas, AFailedPhysicalRowLeavesNoContactAndTheNextConfirmSavesAll)
{
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp_falha_fisica() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$BEGIN RAISE EXCEPTION 'falha de teste'; END$$"));
    sql(QStringLiteral("CREATE TRIGGER TR_Falha_Fisica BEFORE INSERT ON Pess_Fisica"
                       " FOR EACH ROW EXECUTE FUNCTION pg_temp_falha_fisica()"));
    // The trigger hits all inserts into Pess_Fisica, so it must go even if the test stops early,
    // or later tests would fail on it. It is dropped before its function because PostgreSQL will
    // not drop a function that a trigger still uses. IF EXISTS covers the normal path, where the
    // test has already dropped the trigger.
    const auto removeGatilho = qScopeGuard([] {
        sql(QStringLiteral("DROP TRIGGER IF EXISTS TR_Falha_Fisica ON Pess_Fisica"));
        sql(QStringLiteral("DROP FUNCTION IF EXISTS pg_temp_falha_fisica()"));
    });
    comForm<TFrmCadContatos>(116, acIncluir, [&](TFrmCadContatos& f) {
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Falha Teste Pessoa Física"));
        f.CdsPess_Obs->Append();
        f.CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Não deve ficar"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("falha de teste"), Qt::CaseInsensitive))
            << log.texts().join(u'|').toStdString();
        // The observation has no CPF to be found by, so the id is taken from the open form, which
        // has one although nothing was saved.
        const QString p =
            QStringLiteral("ID_Pessoa = %1").arg(f.Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger());
        EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCPF)), 0);
        EXPECT_EQ(linhas(QStringLiteral("Pess_Obs"), p), 0);
        // With the cause gone, the same open form is confirmed without typing anything again. This
        // passes only if the failed save left its pending changes in place.
        sql(QStringLiteral("DROP TRIGGER IF EXISTS TR_Falha_Fisica ON Pess_Fisica"));
        confirma(f);
    }, log, fPreCadastro(kCPF));
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    // One row in each table: the second attempt saved everything, and nothing was doubled by the
    // first.
    for (const char* tabela : {"Pess_Fisica", "Pess_Obs"})
        EXPECT_EQ(linhas(QString::fromLatin1(tabela), QStringLiteral("ID_Pessoa = %1").arg(id)), 1) << tabela;
}

TEST_F(PessoasFisicas, AContactsPostalCodeFillsTheAddressOnlyWhenChangedAndABadEmailIsRefused)
{
    // Takes a code that surely exists in Municipios, so the address found by the postal code has a
    // valid municipality whatever data the server has.
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    cepDoServidor(QStringLiteral("('99999002', 'R', 'Rua do Contato', 'Vila Nova', %1, 'Cidade Teste', 'RS')").arg(municipio));
    const auto fecha = qScopeGuard([&] { dm.CdsCfgConn->Close(); });
    comForm<TFrmCadContatos>(116, acIncluir, [&](TFrmCadContatos& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999002"));
        // The value goes straight into the dataset, so the signal that Qt sends on leaving an edit
        // is raised by hand. The lookup hangs on it.
        emit f.DBEdCep->editingFinished();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua do Contato"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("RS"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), municipio);
        // Leaving the same code again keeps what was typed by hand.
        ds->FieldByName(QStringLiteral("Endereco"))->SetAsString(QStringLiteral("Rua Digitada"));
        emit f.DBEdCep->editingFinished();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua Digitada"));

        // Each address with whether it must be refused. An empty one is accepted, since the e-mail
        // is optional here.
        const struct {
            const char* email;
            bool recusado;
        } emails[] = {{"ana@b.co", true}, {"ana souza@empresa.com", true}, {"ana@empresa.com", false}, {"", false}};
        for (const auto& e : emails) {
            SCOPED_TRACE(e.email);
            ds->FieldByName(QStringLiteral("Email"))->SetAsString(QString::fromUtf8(e.email));
            log.clear();
            emit f.DBEdEmail->editingFinished();
            EXPECT_EQ(log.texts(), e.recusado ? QStringList{QStringLiteral("E-mail inválido.")} : QStringList());
            // "Enviar" only while there is an address.
            EXPECT_EQ(f.LbEnviar->isEnabled(), *e.email != 0);
        }
    }, log, fPreCadastro());
}

// --- Technical professionals ------------------------------------------------------------------

TEST_F(PessoasFisicas, EachProfessionOpensItsFieldsAndTheConfigurationIsSavedWithItsDefaults)
{
    QTemporaryDir pasta;
    const QString bmp = pasta.filePath(QStringLiteral("assinatura.bmp"));
    QImage imagem(276, 92, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    ASSERT_TRUE(imagem.save(bmp, "BMP"));
    const QString falso = pasta.filePath(QStringLiteral("falso.bmp"));
    {
        // A file with the right extension and text inside, so the refusal has to come from its
        // content. The block closes the file, which writes it out before the form reads it.
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é uma imagem");
    }

    comForm<TFrmCadProfissionais>(117, acIncluir, [&](TFrmCadProfissionais& f) {
        EXPECT_EQ(f.Modo(), 0);
        // Tells whether a field can be filled in: an edit is closed by being read-only, the other
        // controls by being disabled. The name must be a key of CamposProfissao, because an
        // unknown one gives a null widget.
        const auto aberto = [&](const char* campo) {
            QWidget* w = f.CamposProfissao.value(QString::fromLatin1(campo));
            if (auto* e = qobject_cast<DBEdit*>(w))
                return !e->isReadOnly();
            return w->isEnabled();
        };
        for (const char* campo : {"Nro_CRM", "ideOC", "ID_Especialidade", "Nro_CRQ", "Nro_CREASeg", "Img_Assinatura"})
            EXPECT_FALSE(aberto(campo)) << campo;
        EXPECT_FALSE(f.PgcProfissional->isTabVisible(f.PgcProfissional->indexOf(f.TsFormacao)));

        f.Profissoes.value(QStringLiteral("Medico"))->click();
        for (const char* campo : {"Nro_CRM", "UF_CRM", "ideOC", "ID_Especialidade", "Med_Coordenador"})
            EXPECT_TRUE(aberto(campo)) << campo;
        EXPECT_FALSE(aberto("Nro_CRQ"));
        // The professions add up: the safety engineer opens its own fields beside the physician's,
        // which stay open.
        f.Profissoes.value(QStringLiteral("Eng_Seguranca"))->click();
        EXPECT_TRUE(aberto("Nro_CRQ"));
        EXPECT_EQ(f.LbNro_CREASeg->text(), QStringLiteral("Número CREA"));
        // Choosing item 1 stores 2, the value found later in the saved ideOCSeg, and changes the
        // caption from CREA to CAU.
        emit f.CmbideOCSeg->activated(1);
        EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QStringLiteral("ideOCSeg"))->AsInteger(), 2);
        EXPECT_EQ(f.LbNro_CREASeg->text(), QStringLiteral("Número CAU"));

        // A physician cleared is no coordinator any more.
        f.CdsProf_Cfg->FieldByName(QStringLiteral("Med_Coordenador"))->SetAsInteger(0);
        // These marks are reversed too: 0 is ticked and 1 is not. The coordinator mark was set to
        // 0 just above, and clearing the physician must turn it to 1.
        f.Profissoes.value(QStringLiteral("Medico"))->click();
        EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QStringLiteral("Med_Coordenador"))->AsInteger(), 1);
        EXPECT_FALSE(aberto("Nro_CRM"));
        // Ticking the physician again does not bring the coordinator back: the saved row has
        // Medico 0 and Med_Coordenador 1.
        f.Profissoes.value(QStringLiteral("Medico"))->click();
        f.CdsProf_Cfg->FieldByName(QStringLiteral("Nro_CRM"))->SetAsString(QStringLiteral("123456"));

        // The scanned signature: a bitmap is taken, anything else refused.
        f.Profissoes.value(QStringLiteral("Assinatura"))->click();
        EXPECT_TRUE(aberto("Img_Assinatura"));
        log.clear();
        Guard([&] { f.pCarregaAssinatura(bmp); });
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        const QByteArray guardada = f.CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes();
        EXPECT_FALSE(guardada.isEmpty());
        Guard([&] { f.pCarregaAssinatura(falso); });
        // The log was not cleared after the good bitmap, so this single message belongs to the
        // false file. The signature already loaded must survive the refusal byte for byte.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo com formato inválido!")});
        EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes(), guardada);
        // Delete on the picture clears it; the one loaded again is saved.
        QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers the key at once and does not take ownership, so an event on the stack
        // will do and the picture needs no focus. The field must end as NULL, not as an empty
        // image.
        QApplication::sendEvent(f.ImgAssinatura, &apaga);
        EXPECT_TRUE(f.CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->IsNull());
        Guard([&] { f.pCarregaAssinatura(bmp); });

        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dr. Teste Pessoa Física"));
        confirma(f);
    }, log, fPreCadastro(kCPF));
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    EXPECT_EQ(linha(QStringLiteral("Profissional, Contato"), QStringLiteral("Pessoas"),
                    QStringLiteral("ID_Pessoa = %1").arg(id)),
              QStringLiteral("1|0"));
    // With 0 for ticked, the row reads: physician, CRM 123456, not coordinator, safety engineer
    // with council 2, the seven other professions unticked, signature on. The final t is
    // PostgreSQL's text for true: the bitmap loaded after the delete was stored. ideOC 1 was not
    // typed by the test.
    EXPECT_EQ(linha(QStringLiteral("Medico, Nro_CRM, ideOC, Med_Coordenador, Eng_Seguranca, ideOCSeg, Eng_Ambiental,"
                                   " Tec_Seguranca, Tecnologo_Seg, Fonoaudiologo, Ergonomista, Bombeiro, Enf_Trabalho,"
                                   " Assinatura, length(Img_Assinatura) > 0"),
                    QStringLiteral("Prof_Cfg"), QStringLiteral("ID_Profissional = %1").arg(id)),
              QStringLiteral("0|123456|1|1|0|2|1|1|1|1|1|1|1|0|t"));
    EXPECT_EQ(linha(QStringLiteral("Cod_Pais, indTreiCapProf"), QStringLiteral("Pess_Fisica"),
                    QStringLiteral("ID_Pessoa = %1").arg(id)),
              QStringLiteral("105|1"));
    EXPECT_EQ(dm.CdsProfissionais->FieldByName(QStringLiteral("Profissional"))->Tag(), id);
}

// The trainer's checks are made one after the other: occupation, background, nationality. Each
// refusal shows one message, so the test fills in one missing thing at a time and confirms again,
// which also fixes their order.
TEST_F(PessoasFisicas, ATrainerNeedsOccupationBackgroundAndNationalityAndReopensWithThem)
{
    const QString codigo = valorSql(QStringLiteral("SELECT Cod_CBO FROM CBO_Ocupacoes ORDER BY Cod_CBO LIMIT 1")).toString();
    const QString ocupacao =
        valorSql(QStringLiteral("SELECT Nom_Ocup FROM CBO_Ocupacoes WHERE Cod_CBO = '%1'").arg(codigo)).toString();
    ASSERT_FALSE(codigo.isEmpty());
    // Spelled exactly as the form shows it, since recusa compares the whole text.
    const QString msgCBO = QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes");
    comForm<TFrmCadProfissionais>(117, acIncluir, [&](TFrmCadProfissionais& f) {
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Instrutor Teste Pessoa Física"));
        f.DBCkbindTreiCapProf->click();
        EXPECT_TRUE(f.PgcProfissional->isTabVisible(f.PgcProfissional->indexOf(f.TsFormacao)));
        EXPECT_FALSE(f.LbPaisObrigatorio->isHidden());
        recusa(f, msgCBO);
        // The refusal also brings the page of the missing field to the front.
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsFormacao);

        // An unknown code is refused; a known one gives the occupation.
        f.EdCod_CBO->SetText(QStringLiteral("999999"));
        log.clear();
        // SetText does not leave the field, so the exit handler is called directly.
        Guard([&] { f.pSaiCBO(); });
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
        EXPECT_TRUE(f.CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->IsNull());
        f.EdCod_CBO->SetText(codigo);
        Guard([&] { f.pSaiCBO(); });
        EXPECT_EQ(f.LbNom_Ocup->text(), ocupacao);
        EXPECT_FALSE(f.CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->IsNull());

        recusa(f, QStringLiteral("É obrigatório o preenchimento da formação do profissional responsável pelo "
                                 "treinamento e capacitação."));
        f.CdsPess_Obs->Append();
        f.CdsPess_Obs->FieldByName(QStringLiteral("formProf"))->SetAsString(QStringLiteral("Engenharia de Segurança"));
        // A new record already comes with a country, so it has to be cleared for the nationality
        // check to be reached.
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Cod_Pais"))->Clear();
        recusa(f, QStringLiteral("É obrigatório o preenchimento da nacionalidade do profissional responsável pelo "
                                 "treinamento e capacitação."));
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Cod_Pais"))->SetAsInteger(105);
        confirma(f);
    }, log, fPreCadastro(kCPF));
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    // ID_CBO holds the row's key, not the code, so the code is read through the join. The leading
    // 0 is the ticked trainer mark.
    EXPECT_EQ(linha(QStringLiteral("P.indTreiCapProf, C.Cod_CBO, O.formProf"),
                    QStringLiteral("Pess_Fisica P JOIN CBO_Ocupacoes C ON C.ID_CBO = P.ID_CBO"
                                   " JOIN Pess_Obs O ON O.ID_Pessoa = P.ID_Pessoa"),
                    QStringLiteral("P.ID_Pessoa = %1").arg(id)),
              QStringLiteral("0|") + codigo + QStringLiteral("|Engenharia de Segurança"));

    edita<TFrmCadProfissionais>(117, dm.CdsProfissionais, id, [&](TFrmCadProfissionais& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_EQ(f.EdCod_CBO->Text(), codigo);
        EXPECT_EQ(f.LbNom_Ocup->text(), ocupacao);
        EXPECT_TRUE(f.PgcProfissional->isTabVisible(f.PgcProfissional->indexOf(f.TsFormacao)));
        // Being a trainer opens none of the professions' fields: with no profession ticked, the
        // CRM stays locked after reopening as well.
        EXPECT_TRUE(qobject_cast<DBEdit*>(f.CamposProfissao.value(QStringLiteral("Nro_CRM")))->isReadOnly());
        // Emptying the code clears the occupation.
        f.EdCod_CBO->SetText(QString());
        Guard([&] { f.pSaiCBO(); });
        EXPECT_TRUE(f.CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->IsNull());
        recusa(f, msgCBO);
    });
}

TEST_F(PessoasFisicas, PickListsLoadWhenDroppedDownAndTheOccupationIsPickedInTheSearch)
{
    // The specialties come with the system; id 2, which no list offers, has
    // no row of them: the test's own.
    sql(QStringLiteral("INSERT INTO Especialidades (ID_Especialidade, Descricao) VALUES (2, 'Especialidade Interna')"
                       " ON CONFLICT (ID_Especialidade) DO NOTHING"));
    // The search picks by name, so the name is read first and the expected code is the lowest one
    // that carries it.
    const QString ocupacao = valorSql(QStringLiteral("SELECT Nom_Ocup FROM CBO_Ocupacoes ORDER BY Cod_CBO LIMIT 1")).toString();
    const QString codigo =
        valorSql(QStringLiteral("SELECT Cod_CBO FROM CBO_Ocupacoes WHERE Nom_Ocup = '%1' ORDER BY Cod_CBO LIMIT 1")
                     .arg(ocupacao))
            .toString();
    comForm<TFrmCadProfissionais>(117, acIncluir, [&](TFrmCadProfissionais& f) {
        f.Profissoes.value(QStringLiteral("Medico"))->click();
        // The specialty list holds the current one (none) until dropped down;
        // then every specialty but id 2.
        EXPECT_EQ(f.CdsEspecialidades->RecordCount(), 0);
        // Opening the list is what loads it. Until then the dataset holds just the current value,
        // which keeps opening the form cheap.
        f.CmbEspecialidade->showPopup();
        EXPECT_EQ(f.CdsEspecialidades->RecordCount(),
                  linhas(QStringLiteral("Especialidades"), QStringLiteral("ID_Especialidade <> 2")));
        EXPECT_FALSE(f.CdsEspecialidades->Locate(QStringLiteral("ID_Especialidade"), 2));
        f.CmbEspecialidade->hidePopup();
        // The register's caption follows the specialty chosen.
        for (const auto& [id, rotulo] : {std::pair{1, "Registro MTb"}, std::pair{3, "Registro RQE"}}) {
            const int item = f.CmbEspecialidade->findText(
                valorSql(QStringLiteral("SELECT Descricao FROM Especialidades WHERE ID_Especialidade = %1").arg(id))
                    .toString());
            ASSERT_GE(item, 0) << id;
            // setCurrentIndex does not raise activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand. Without it neither the field nor the caption
            // would follow.
            f.CmbEspecialidade->setCurrentIndex(item);
            emit f.CmbEspecialidade->activated(item);
            EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QStringLiteral("ID_Especialidade"))->AsInteger(), id);
            EXPECT_EQ(f.LbMed_NroRegistro->text(), QString::fromLatin1(rotulo)) << id;
        }
        // The country list: the current country, then all.
        EXPECT_EQ(f.CdsPaises->RecordCount(), 1);
        f.CmbPais->showPopup();
        EXPECT_EQ(f.CdsPaises->RecordCount(), linhas(QStringLiteral("Paises")));
        f.CmbPais->hidePopup();

        bool pesquisado = false;
        // Must be in place before the link is activated, because the search is modal and has to be
        // answered while that call is still running. The flag proves that the dialog really came
        // up, so a code filled in some other way would not pass.
        ModalScope pesquisa([&](QDialog* d) { return fEscolhePesquisa(d, ocupacao, &pesquisado); });
        emit f.LbPesquisarCBO->linkActivated(QStringLiteral("#"));
        EXPECT_TRUE(pesquisado);
        EXPECT_EQ(f.EdCod_CBO->Text(), codigo);
        EXPECT_EQ(f.LbNom_Ocup->text(), ocupacao);
        EXPECT_EQ(f.CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->AsInteger(),
                  valorSql(QStringLiteral("SELECT ID_CBO FROM CBO_Ocupacoes WHERE Cod_CBO = '%1'").arg(codigo)).toInt());
    }, log, fPreCadastro(kCPF));
}

TEST_F(PessoasFisicas, AProfessionalsMunicipalityIsSearchedAndEnterInTheAddressKeepsTheFocus)
{
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    cepDoServidor(
        QStringLiteral("('99999003', 'AV', 'Avenida do Profissional', 'Centro', %1, 'Cidade Teste', 'PR')").arg(municipio));
    const auto fecha = qScopeGuard([&] { dm.CdsCfgConn->Close(); });
    comForm<TFrmCadProfissionais>(117, acIncluir, [&](TFrmCadProfissionais& f) {
        ClientDataSet* ds = f.Cadastro();
        // A widget on a hidden page cannot hold the focus, and hasFocus() is true only in the
        // active window. Both steps are needed before the focus checks mean anything.
        f.PgcProfissional->setCurrentWidget(f.TsEndereco);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        const auto enter = [](QWidget* w) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &k);
        };
        // Enter in the postal code fills the address and leaves the focus there.
        f.DBEdCep->setFocus();
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999003"));
        enter(f.DBEdCep);
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Avenida do Profissional"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("PR"));
        EXPECT_TRUE(f.DBEdCep->hasFocus());
        // An unknown municipality typed and Enter: refused, the focus stays.
        f.DBEdCod_Municipio->setFocus();
        // Code 1 is taken to be absent from Municipios. The lookup runs on Enter, and the refusal
        // must leave the user in the field to correct it.
        ds->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(1);
        log.clear();
        enter(f.DBEdCod_Municipio);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
        EXPECT_TRUE(f.DBEdCod_Municipio->hasFocus());
        // "Pesquisar": the code, the state and the name.
        {
            // The block ends the scope right after the search, so this answer does not reach a
            // later dialog.
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Botucatu")); });
            emit f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
        // The postal code had filled in PR, so SP shows that the search replaces a state already
        // there.
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
        EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
        // ... and the edits show them.
        EXPECT_EQ(f.DBEdCod_Municipio->text(), QString::number(botucatu));
        // The search must leave the shared municipality dataset closed, as other forms use the
        // same dm.
        EXPECT_FALSE(dm.CdsMunicipios->Active());
    }, log, fPreCadastro(kCPF));
}

} // namespace
