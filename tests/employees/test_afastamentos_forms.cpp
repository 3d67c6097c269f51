// The absence forms against a real server, as a user goes through them: a
// new absence refused without its certificate, a certificate with the NTEP
// question, the save with its S-2230 event; the rectification of its motive
// (refused without a certificate or before the rectified start) replacing it;
// the end of the rectification with its event, and the read-only form after.

#include "../config/CadastrosTestSupport.h"

#include "employees/UAfastInfoAtestado.h"
#include "employees/UAfastamento.h"
#include "employees/UAbaAfastamento.h"
#include "employees/UCadFuncionarios.h"
#include "core/UCodigoLista.h"
#include "core/UPermissao.h"
#include "employees/UeSocial_Eventos.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/TagHint.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QWheelEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// SetUp deletes whatever rows carry these ids before it inserts its own, so they must stay ids
// that no other data on the test server depends on.
constexpr int kCliente = 942001;
constexpr int kFuncionario = 942002;
constexpr int kContrato = 942003;

// A test here opens the employee's absences with lista(), appends a row or locates a stored one,
// works a form on it inside mostra, and then reads the tables to see what was saved. The forms
// work on the current row of the shared dm.CdsAfastamento, so the row must be chosen before mostra
// is called. Because the dataset outlives the form, a test can still read the new ID_Afastamento
// from it after the form has closed.
class FormsAfastamento : public CadastrosServidor {
protected:
    // The employee's link to the client, filled in memory by SetUp and not read from the server.
    // mostra gives each form a pointer to it, so it belongs to the fixture and outlives the forms.
    ClientDataSet vinculo;

    // Rows that point to others are deleted first and inserted last. It begins by deleting because
    // TearDown leaves the client's rows in place, so a rerun finds those of the test before it.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        // The link keeps its histories: they go first.
        sql(QStringLiteral("DELETE FROM Afastamento WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kFuncionario));
        // These intervals are keyed by activity class and not by client, so the client's deletes
        // above don't reach them. A leftover row would give the class a second interval.
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Hospital Afast', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Ana Afast', 1, 0)")
                .arg(kFuncionario));
        // The row comes from a SELECT on CNAE: if the code is not in that table, nothing is
        // inserted and no error is raised, and the hospital has no activity. The first four digits
        // of 8610101 are the class 8610 of the interval inserted next.
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE)"
                           " SELECT %1, ID_CNAE FROM CNAE WHERE Cod_CNAE = '8610101'")
                .arg(kCliente));
        // The NTEP intervals ship empty (no public file): the test's own.
        sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'M40', 'M54')"));
        // The row in which the server keeps whether the employee is on leave. Tests read Afastado,
        // ID_Afastamento and dtIniAfast back from here after a save.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, ID_Admissao, ID_Ocupacao)"
                           " VALUES (%1, %2, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // Company 1 here must agree with ID_Empresa in the settings loaded below. When the two
        // differ the server refuses the event, and the absence with it.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        // Zero means yes in both flags: the client is in eSocial and reports its absences. A test
        // that wants no events sets gerEvS2230 to 1.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, gerEvS2230) VALUES (%1, %2, 0, 0)")
                .arg(kCliente)
                .arg(kContrato));
        // The settings the forms read: eSocial on for the company and the client.
        DataPacket cfg;
        cfg.fields = {FieldDef{"gerEveSocial", FieldType::SmallInt}};
        cfg.rows = {{0}};
        // SetData fills the dataset in memory, so the forms see these values whatever the tables
        // hold. A test that changes a setting by SQL must load the matching packet too.
        dm.CdsCfgConn->SetData(cfg);
        DataPacket cli;
        cli.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"eSocial", FieldType::SmallInt},
                      FieldDef{"gerEvS2230", FieldType::SmallInt}};
        // In field order: company 1, eSocial on, S-2230 events on.
        cli.rows = {{1, 0, 0}};
        dm.CdsCli_Cfg->SetData(cli);
        DataPacket v;
        v.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Funcionario", FieldType::Integer},
                    FieldDef{"ID_Admissao", FieldType::Integer}, FieldDef{"ID_Ocupacao", FieldType::Integer}};
        v.rows = {{kCliente, kFuncionario, 0, 0}};
        vinculo.SetData(v);
        logado(vemo::testing::TestServer::testUserId(), 2);
    }

    // Takes away just the interval rows, which belong to no client and could otherwise raise the
    // NTEP question elsewhere. The client's own rows stay until the next SetUp deletes them.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        CadastrosServidor::TearDown();
    }

    // Closing and opening again reads the rows from the server, so a test sees what was stored and
    // not what a form left in memory. The result is the shared dataset itself: a pointer from an
    // earlier call is the same one, now with new rows. The caller still has to locate or append
    // the row it wants.
    ClientDataSet* lista()
    {
        ClientDataSet* af = dm.CdsAfastamento;
        af->Close();
        // ParamByName needs the parameters to exist. They stay with the dataset once fetched, so
        // later calls only give them their values.
        if (af->params().isEmpty())
            af->FetchParams();
        af->ParamByName(QStringLiteral("ID_Cliente")).value = kCliente;
        af->ParamByName(QStringLiteral("ID_Funcionario")).value = kFuncionario;
        af->Open();
        return af;
    }

    // Shows the form as the employee record does; fn works it while shown.
    template <class F>
    int mostra(const std::function<void(F&)>& fn)
    {
        // The form lives on the stack and is shown without a modal loop: show() returns at once
        // and fn runs straight after it. The link and the names are set before show, so the form
        // has them from the start. Whatever fn wants to keep from the form must be copied out
        // before mostra returns.
        F f;
        f.CdsVinculo = &vinculo;
        f.EdID_Empresa->setText(QString::number(kCliente));
        f.EdNome_Empresa->setText(QStringLiteral("Hospital Afast"));
        f.EdID_Funcionario->setText(QString::number(kFuncionario));
        f.EdNome_Funcionario->setText(QStringLiteral("Ana Afast"));
        f.show();
        fn(f);
        // A form whose save went through is already hidden. One that is still open, also because
        // an ASSERT left fn early, is cancelled here with a yes ready for the question this may
        // ask.
        if (f.isVisible()) {
            log.answer(mbYes);
            f.BtnCancelar->click();
        }
        return f.result();
    }

    // Fills a certificate in the dialog; the NTEP question is answered sim.
    static std::function<int(QDialog*)> atestado(const QString& cid, bool sim)
    {
        // The function is returned and runs later, when the dialog opens, so it holds its own copy
        // of cid. A dialog of another type is answered with mrCancel, which keeps a wrong window
        // from blocking the test.
        return [cid, sim](QDialog* d) {
            auto* f = dynamic_cast<TFrmAfastInfoAtestado*>(d);
            if (!f)
                return int(mrCancel);
            ClientDataSet* at = f->Atestado();
            EXPECT_EQ(Tag(f), 0);
            at->FieldByName(QStringLiteral("dtAtendimento"))->SetValue(QDate::currentDate().addDays(-3));
            at->FieldByName(QStringLiteral("qtdDiasAfast"))->SetAsInteger(5);
            at->FieldByName(QStringLiteral("codCID"))->SetAsString(cid);
            Q_UNUSED(sim);
            // Writing the field from code moves no focus, so the handler for leaving the CID is
            // called by hand, as it would run for a user who tabs out.
            f->pSaiCID();
            // setChecked does not emit clicked, so the click handler has to be called as well. A
            // checked box is stored as ASO_Externo 0.
            f->CkbASO_Externo->setChecked(true);
            f->CkbASO_ExternoClick();
            at->FieldByName(QStringLiteral("nmEmit"))->SetAsString(QStringLiteral("Dr. Externo"));
            at->FieldByName(QStringLiteral("nrOc"))->SetAsString(QStringLiteral("12345"));
            at->FieldByName(QStringLiteral("ufOC"))->SetAsString(QStringLiteral("SP"));
            f->BtnOk->click();
            return f->result();
        };
    }

    QVariant valor(const QString& sqlTexto) { return valorSql(sqlTexto); }

    // The test user's rights on the absences (module 323): all but the edit
    // right when alterar is 1; direitosPlenos gives him back his own.
    void direitosAfastamento(int alterar)
    {
        // The old rows go first, so that a second call with another value doesn't meet its own
        // earlier rows. In these columns 0 grants and 1 withholds: with alterar 1 the user may
        // consult, add and delete, but not edit. The rows must be in place before the user is
        // logged on and the connection is made anew.
        const int usuario = vemo::testing::TestServer::testUserId();
        direitosPlenos();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 4, 0)").arg(usuario));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 4, 323, 0, 0, %2, 0, 0)")
                .arg(usuario)
                .arg(alterar));
        logado(usuario, 2);
        reconecta();
    }

    // The restriction exists only as rows in these two tables, so deleting them lifts it. The
    // module rows go before the menu rows because they name the menu they belong to.
    void direitosPlenos()
    {
        const int usuario = vemo::testing::TestServer::testUserId();
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
        logado(usuario, 2);
    }
};

// Three forms follow one another, each needing what the last one stored: id is the origin of the
// rectification, and retificacao is the absence ended at the last. An ASSERT inside a lambda
// leaves only that lambda, so the ids are checked again outside before the test goes on.
TEST_F(FormsAfastamento, AnAbsenceWithACertificateIsRectifiedAndTheRectificationEnded)
{
    const QString listaAtestado =
        QStringLiteral("- Informações Relativas ao Atestado Médico é obrigatório se {codMotAfast} = [01,03,35]");
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    int id = 0;
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        // A new absence has no event yet, so the S-2230 tab is hidden. It is visible further down,
        // when the stored rectification is opened.
        EXPECT_FALSE(f.PgcAfastamento->isTabVisible(f.PgcAfastamento->indexOf(f.TabShteSocial)));
        // The new row takes its flag from the client's settings. 0 means that it will be reported;
        // a client with gerEvS2230 at 1 gives 1 here.
        EXPECT_EQ(af->FieldByName(QStringLiteral("eSocial"))->AsInteger(), 0);
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate().addDays(-3));
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("01"));
        // Leaving the motive's code field is what looks the code up: "01" becomes ID_MotAfast 1,
        // opens the traffic accident choice with its value 1, and keeps the CNPJ closed, since
        // this is no cession or union motive.
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        EXPECT_EQ(af->FieldByName(QStringLiteral("ID_MotAfast"))->AsInteger(), 1);
        EXPECT_TRUE(f.RdgtpAcidTransito->isEnabled());
        EXPECT_EQ(af->FieldByName(QStringLiteral("tpAcidTransito"))->AsInteger(), 1);
        EXPECT_TRUE(f.DBEdcnpjCess->isReadOnly());

        // Without a certificate the save is refused and nothing is stored.
        f.BtnOk->click();
        ASSERT_FALSE(log.texts().isEmpty());
        EXPECT_TRUE(log.texts().last().contains(listaAtestado)) << log.texts().last().toStdString();
        // Counted by employee and not by absence id, so a row stored under any id would be
        // noticed.
        EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 0);

        // The certificate: its CID lies in the hospital's NTEP interval M40-M54.
        log.clear();
        // The answer has to wait in the log before the click, because click() returns only after
        // the dialog has closed, and the question comes while it is open.
        log.answer(mbYes);
        {
            // The scope must exist before the button is clicked, as it supplies the function that
            // works the dialog. M545 belongs to category M54, the upper end of the interval M40 -
            // M54, so this also shows that the end itself counts as inside.
            ModalScope modal(atestado(QStringLiteral("M545"), true));
            f.BtnInAtestado->click();
        }
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("Essa Doença \"M545 - ")));
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("(8610-1/01), conforme o intervalo da CID-10 (M40 - M54)")));
        // The certificate is so far held only in the form's dataset. The Confirmar that follows
        // writes it together with the absence.
        EXPECT_EQ(f.CdsAfast_InfoAtestado->RecordCount(), 1);
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
        id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    });
    ASSERT_GT(id, 0);
    // Nexo 0 is the yes given to the NTEP question, and ASO_Externo 0 is the checked box.
    // concat_ws leaves nulls out, so a field that was not stored would shorten the text and fail
    // the comparison.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Nexo, codCID, Nome_Medico, ASO_Externo) FROM"
                                   " Afast_InfoAtestado WHERE ID_Afastamento = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("0|M545|Dr. Externo|0"));
    EXPECT_EQ(linhas(QStringLiteral("Afast_Ad"), QStringLiteral("ID_Afastamento = %1").arg(id)), 1);
    // tpOperacao 1 is the event of a newly recorded absence. Ending an absence adds a second event
    // with 3.
    EXPECT_EQ(valor(QStringLiteral("SELECT tpOperacao FROM eSocial_Eventos WHERE ID_Registro = %1").arg(id)).toInt(), 1);
    EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());
    // The server shows the employee on leave in his link row.
    const QString afastado = QStringLiteral("SELECT concat_ws('|', Afastado, COALESCE(ID_Afastamento, 0),"
                                            " COALESCE(to_char(dtIniAfast, 'YYYY-MM-DD'), '-')) FROM Cli_Funcionarios"
                                            " WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                                 .arg(kCliente)
                                 .arg(kFuncionario);
    // ISO format gives the same YYYY-MM-DD text as to_char in the query above, so the two can be
    // compared as strings.
    const QString inicioAfastado = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    // Afastado 0 means on leave. The row also names the open absence and its start; with none open
    // the query turns the nulls into 0 and '-', which concat_ws would otherwise drop.
    EXPECT_EQ(valor(afastado).toString(), QStringLiteral("0|%1|%2").arg(id).arg(inicioAfastado));

    // The rectification, appended as the employee record does: motive 03.
    af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    // Read before Append, which moves the dataset to an empty row.
    const QDate inicio = af->FieldByName(QStringLiteral("dtIniAfast"))->AsDateTime().date();
    af->Append();
    // Origin and previous record are the same here because this is the first rectification of the
    // absence. The map is walked in the order of its keys and not as written, so the fields are
    // set alphabetically and none may depend on another being set first.
    const QVariantMap r{{"tpRegistro", 2},          {"ID_MotAfast", 2},        {"codMotAfast", "03"},
                        {"Dsc_MotAfast", "Acidente/Doença não relacionada ao trabalho"},
                        {"ID_RegOrigem", id},       {"ID_RegAnt", id},         {"dtIniAfast", inicio},
                        {"dtIniAfastAnt", inicio},  {"codMotAfastAnt", "01"}};
    for (auto it = r.begin(); it != r.end(); ++it)
        af->FieldByName(it.key())->SetValue(it.value());
    int retificacao = 0;
    // The lambda takes the base form, which TFrmAfastRetif derives from, while the template
    // argument decides which form is built.
    mostra<TFrmAfastRetif>([&](TFrmAfastamento& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Vemo® q5 -  Retificação do Motivo de Afastamento - Incluindo novo registro"));
        // The motive is fixed by the rectification: its field may be enabled or writable, but not
        // both.
        EXPECT_FALSE(f.DBEdcodMotAfast->isEnabled() && !f.DBEdcodMotAfast->isReadOnly());
        EXPECT_EQ(f.EdDsc_MotAfast->text(), QStringLiteral("Acidente/Doença não relacionada ao trabalho"));
        EXPECT_FALSE(f.CmbtpProc->isEnabled()) << "the employer's own initiative";
        // The indexes start at 0 and the stored values at 1, so index 2 is saved as origRetif 3.
        // Choosing by code is not the user's own choice in the list, so the rule is run by hand.
        // It opens the type of process, which was closed while the origin was the employer.
        f.CmborigRetif->setCurrentIndex(2);
        f.pRegraOrigem(f.CmborigRetif);
        EXPECT_TRUE(f.CmbtpProc->isEnabled());
        // Index 2, stored as tpProc 3, asks for a benefit number. The label changes with it, and
        // the refusal below names the missing field by that label.
        f.CmbtpProc->setCurrentIndex(2);
        f.pRegraOrigem(f.CmbtpProc);
        EXPECT_EQ(f.LbnrProc->text(), QStringLiteral("Número de Benefício(NB)INSS"));
        // One day before the earlier start. Together with the empty number and the missing
        // certificate this breaks three rules at once, and one message must list them all.
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(inicio.addDays(-1));
        log.clear();
        f.BtnOk->click();
        ASSERT_EQ(log.count(), 1);
        const QString itens = log.texts().first();
        EXPECT_TRUE(itens.contains(QStringLiteral("- Número de Benefício(NB)INSS"))) << itens.toStdString();
        EXPECT_TRUE(itens.contains(listaAtestado));
        EXPECT_TRUE(itens.contains(
            QStringLiteral("- A data da retificação não pode ser menor que a data do afastamento anterior")));

        // The same day as the earlier absence is the first date allowed. The form stayed open and
        // the row in edit after the refusal, so the fields can be set directly.
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(inicio);
        af->FieldByName(QStringLiteral("nrProc"))->SetAsString(QStringLiteral("1234567890"));
        log.clear();
        // The rectification needs a certificate of its own, since motive 03 is in the list that
        // requires one. The same CID raises the NTEP question again.
        log.answer(mbYes);
        {
            ModalScope modal(atestado(QStringLiteral("M545"), true));
            f.BtnInAtestado->click();
        }
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
        retificacao = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    });
    ASSERT_GT(retificacao, 0);
    // Status is 0 for an open absence, 1 for an ended one and 2 for one replaced by a
    // rectification.
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Afastamento WHERE ID_Afastamento = %1").arg(id)).toInt(), 2);
    // In order: a rectification, motive id 2 (code 03), origin 3, type 3 and the benefit number.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', tpRegistro, ID_MotAfast, origRetif, tpProc, nrProc)"
                                   " FROM Afastamento WHERE ID_Afastamento = %1")
                        .arg(retificacao))
                  .toString(),
              QStringLiteral("2|2|3|3|1234567890"));
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(retificacao)), 1);
    EXPECT_EQ(valor(afastado).toString(), QStringLiteral("0|%1|%2").arg(retificacao).arg(inicioAfastado))
        << "the rectification is the open absence";

    // The end of the rectification, then the form is read-only.
    af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), retificacao));
    mostra<TFrmAfastRetif>([&](TFrmAfastamento& f) {
        EXPECT_FALSE(f.SomenteLeitura());
        EXPECT_TRUE(f.PgcAfastamento->isTabVisible(f.PgcAfastamento->indexOf(f.TabShteSocial)));
        // The row is already stored, so it must be put in edit before a field can be set. A new
        // row is in that state from Append on.
        af->Edit();
        // The end is tried one day before the start and refused with this message alone. The row
        // stays in edit, so the next date is set without another Edit.
        af->FieldByName(QStringLiteral("dtTermAfast"))->SetValue(inicio.addDays(-1));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("A data do término não pode ser menor que a data do afastamento.")});
        af->FieldByName(QStringLiteral("dtTermAfast"))->SetValue(QDate::currentDate());
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Afastamento WHERE ID_Afastamento = %1").arg(retificacao)).toInt(),
              1);
    // Ordered by id, the events come in the order they were made: 1 when the rectification was
    // stored, 3 when it was ended.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(tpOperacao::text, ',' ORDER BY ID_EveSocial) FROM eSocial_Eventos"
                                   " WHERE ID_Registro = %1")
                        .arg(retificacao))
                  .toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(valor(afastado).toString(), QStringLiteral("1|0|-")) << "no absence open";
    af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), retificacao));
    mostra<TFrmAfastRetif>([&](TFrmAfastamento& f) {
        // Once its Status is 1 the absence can no longer be changed: the form opens with the dates
        // and the certificate button disabled.
        EXPECT_TRUE(f.SomenteLeitura());
        EXPECT_FALSE(f.DtpdtIniAfast->isEnabled());
        EXPECT_FALSE(f.BtnInAtestado->isEnabled());
        // The S-2230 rows of the rectification in the event tab.
        f.PgcAfastamento->setCurrentWidget(f.TabShteSocial);
        // Going to the tab loads the events of this absence, the 1 and the 3 checked above.
        EXPECT_EQ(dm.CdseSocial_Eventos->RecordCount(), 2);
        f.BtnOk->click();
    });
}

// The save writes several tables, and the failure is placed after the first of them. The test can
// thus tell whether what was already written is undone, and whether the form keeps enough to try
// again without the user typing anything twice.
TEST_F(FormsAfastamento, ACertificateTheServerRefusesLeavesNothingAndTheNextConfirmarSavesEverything)
{
    // The database refuses a certificate of more than 99 days (the test's
    // own rule), so the certificate fails after the absence was written.
    sql(QStringLiteral("ALTER TABLE Afast_InfoAtestado ADD CONSTRAINT CK_Teste_Dias CHECK (qtdDiasAfast < 100)"));
    // The rule is part of the table and would outlive the test, so it is dropped however the test
    // ends, also when an ASSERT leaves it early.
    const auto semRegra = qScopeGuard(
        [] { sql(QStringLiteral("ALTER TABLE Afast_InfoAtestado DROP CONSTRAINT IF EXISTS CK_Teste_Dias")); });
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    int id = 0;
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate().addDays(-1));
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("01"));
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        log.answer(mbYes);
        {
            ModalScope modal(atestado(QStringLiteral("M545"), true));
            f.BtnInAtestado->click();
        }
        ClientDataSet* at = f.CdsAfast_InfoAtestado;
        ASSERT_EQ(at->RecordCount(), 1);
        at->Edit();
        // The dialog gave 5 days, which the rule accepts. 200 is set straight in the form's
        // dataset, so it is the database that refuses it.
        at->FieldByName(QStringLiteral("qtdDiasAfast"))->SetAsInteger(200);
        at->Post();

        log.clear();
        f.BtnOk->click();
        // 0 is the result of a dialog that has not been closed; mrOk comes only with a save that
        // went through.
        EXPECT_EQ(f.result(), 0) << "the form stays open";
        ASSERT_EQ(log.count(), 1);
        // PostgreSQL folds names written without quotes to lower case, so CK_Teste_Dias comes back
        // as ck_teste_dias.
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("ck_teste_dias"))) << log.texts().first().toStdString();
        // The absence already has its id although no row was stored. The retry must use this same
        // id, which is compared after the form has closed.
        id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
        ASSERT_GT(id, 0);
        EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 0);
        EXPECT_EQ(linhas(QStringLiteral("Afast_Ad"), QStringLiteral("ID_Afastamento = %1").arg(id)), 0);
        EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(id)), 0);
        EXPECT_TRUE(af->IsEditing());
        EXPECT_EQ(at->RecordCount(), 1) << "the certificate is kept for another try";

        // Corrected, the next Confirmar saves the absence with its id, its
        // certificate and its event.
        at->Edit();
        // 15 is below the rule's limit of 100. Nothing else is changed before the second
        // Confirmar.
        at->FieldByName(QStringLiteral("qtdDiasAfast"))->SetAsInteger(15);
        at->Post();
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger(), id);
    // One certificate with the corrected days. Had the refused one stayed behind, the count would
    // be 2 or the days 200.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', count(*), min(qtdDiasAfast)) FROM Afast_InfoAtestado"
                                   " WHERE ID_Afastamento = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("1|15"));
    EXPECT_EQ(linhas(QStringLiteral("Afast_Ad"), QStringLiteral("ID_Afastamento = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(id)), 1);
}

// Types with real key events, so that the mask of the field takes part, and compares what is shown
// with what goes into the dataset and at last into the table.
TEST_F(FormsAfastamento, TheAssigneesCNPJTakesLettersAndIsStoredWhole)
{
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate());
        // Motive 24 opens the CNPJ field, which is otherwise read-only and would ignore the keys.
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("24"));
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        ASSERT_FALSE(f.DBEdcnpjCess->isReadOnly());
        // Each case holds what is typed, what the mask shows and what is stored. 12abc34501de35 is
        // shown as 12.ABC.345/01DE-35 and stored as 12ABC34501DE35: letters are raised to capitals
        // and the punctuation is left out.
        const struct {
            const char* digitado;
            const char* mostrado;
            const char* guardado;
        } casos[] = {
            {"11222333000181", "11.222.333/0001-81", "11222333000181"},
            {"12ABN34501DE35", "12.ABN.345/01DE-35", "12ABN34501DE35"},
            {"12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        };
        Field* cnpj = f.CdsAfast_Ad->FieldByName(QStringLiteral("cnpjCess"));
        for (const auto& c : casos) {
            SCOPED_TRACE(c.digitado);
            // Each case starts from an empty field with the cursor at the start, or the keys would
            // mix with the text of the case before.
            cnpj->Clear();
            f.DBEdcnpjCess->setFocus();
            f.DBEdcnpjCess->setCursorPosition(0);
            QTest::keyClicks(f.DBEdcnpjCess, QString::fromLatin1(c.digitado));
            EXPECT_EQ(f.DBEdcnpjCess->text(), QString::fromLatin1(c.mostrado));
            // Writes the text into the field without waiting for the focus to leave it.
            EXPECT_TRUE(f.DBEdcnpjCess->commit());
            EXPECT_EQ(cnpj->AsString(), QString::fromLatin1(c.guardado));
        }
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    const int id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    // Each case overwrote the one before, so the save holds the last one, with its letters in
    // capitals.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT cnpjCess FROM Afast_Ad WHERE ID_Afastamento = %1").arg(id)).toString(),
              QStringLiteral("12ABC34501DE35"));
}

// Changes the motive twice in one form, from 24 to 14 to 21, leaving values behind on purpose.
// What the earlier motives opened must not reach the table under the last one.
TEST_F(FormsAfastamento, TheMotiveOpensTheCessionOrUnionFieldsAndTheSaveClearsThemForAnyOther)
{
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        // Sets the code and runs the handler for leaving it, as a user would who types a new
        // motive over the old.
        const auto motivo = [&](const char* codigo) {
            af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QString::fromLatin1(codigo));
            Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        };
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate());
        motivo("24");
        EXPECT_EQ(f.GbCessao->title(), QStringLiteral("Afastamento para Exercício de Mandato Sindical"));
        EXPECT_EQ(f.LbcnpjCess->text(), QStringLiteral("CNPJ do Sindicato"));
        EXPECT_FALSE(f.DBEdcnpjCess->isReadOnly());
        // isVisibleTo(&f) asks whether the control would show within the form, so the answer
        // doesn't depend on what is on the screen.
        EXPECT_TRUE(f.GbOnusRemuneracao->isVisibleTo(&f));
        EXPECT_FALSE(f.RdginfOnus->isVisibleTo(&f));
        EXPECT_EQ(f.CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"))->AsInteger(), 1);
        // Filled only so that the save has something to clear: after motive 21 the table must hold
        // no CNPJ.
        f.CdsAfast_Ad->FieldByName(QStringLiteral("cnpjCess"))->SetAsString(QStringLiteral("11222333000181"));
        // Button 1 stands for the value 2. setChecked doesn't emit clicked, so its handler is
        // called with that value.
        f.RbOnusRemuneracao[1]->setChecked(true);
        f.pOnusRemuneracaoClick(2);
        motivo("14");
        EXPECT_EQ(f.LbcnpjCess->text(), QStringLiteral("CNPJ do Órgão ou Entidade"));
        EXPECT_TRUE(f.RdginfOnus->isVisibleTo(&f));
        // Motive 21 (no cession): the CNPJ closes and the save clears it;
        // the observation is then required.
        motivo("21");
        EXPECT_TRUE(f.DBEdcnpjCess->isReadOnly());
        log.clear();
        f.BtnOk->click();
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("- Observação é obrigatório se {codMotAfast} = [21]")));
        f.CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->SetAsString(QStringLiteral("Licença"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    const int id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    // '-' stands for a null CNPJ, which concat_ws would leave out. infOnus 0 shows that the chosen
    // 2 was cleared as well, while the observation is kept.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', COALESCE(cnpjCess, '-'), infOnus, observacao) FROM Afast_Ad"
                                      " WHERE ID_Afastamento = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("-|0|Licença"));
}

// The absence is saved as usual, but marked as not reported and with no row in eSocial_Eventos.
TEST_F(FormsAfastamento, AClientThatDoesNotReportAbsencesSendsNoCommand)
{
    // The setting is changed in the table for the server and in the packet below for the form.
    // With only one of them the two sides would disagree.
    sql(QStringLiteral("UPDATE Cli_AD SET gerEvS2230 = 1 WHERE ID_Cliente = %1").arg(kCliente));
    DataPacket cli;
    cli.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"eSocial", FieldType::SmallInt},
                  FieldDef{"gerEvS2230", FieldType::SmallInt}};
    cli.rows = {{1, 0, 1}};
    dm.CdsCli_Cfg->SetData(cli);
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        // The flag is copied into the absence itself: 1 means not reported.
        EXPECT_EQ(af->FieldByName(QStringLiteral("eSocial"))->AsInteger(), 1);
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate());
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("21"));
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        f.CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->SetAsString(QStringLiteral("Licença"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    const int id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Afastamento = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(id)), 0);
}

} // namespace

namespace {

// The event is refused, not the absence, yet neither may be stored. Once the cause is gone, a
// second Confirmar on the same form must save both.
TEST_F(FormsAfastamento, AFirstSaveTheServerRefusesShowsWhyAndCanBeConfirmedAgain)
{
    // The client's settings on this workstation name company 1; the server's
    // contract says 2, so the event command is refused with the absence.
    sql(QStringLiteral("UPDATE Cli_Contratos SET ID_Empresa = 2 WHERE ID_Contrato = %1").arg(kContrato));
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate());
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("21"));
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        f.CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->SetAsString(QStringLiteral("Licença"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), 0);
        ASSERT_EQ(log.count(), 1);
        // The message names company 1, the one from the settings loaded in SetUp, while the
        // contract on the server now has 2.
        EXPECT_TRUE(log.texts().first().contains(QStringLiteral("a empresa 1 não é a do cliente")))
            << log.texts().first().toStdString();
        EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());
        EXPECT_TRUE(af->IsEditing()) << "the absence is kept for another try";
        EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 0);

        // The cause is removed on the server alone; no field of the form is touched before the
        // next click.
        sql(QStringLiteral("UPDATE Cli_Contratos SET ID_Empresa = 1 WHERE ID_Contrato = %1").arg(kContrato));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'\n').toStdString();
    });
    const int id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    // Exactly one row for the employee shows that the first try left nothing beside the second.
    EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Afast_Ad"), QStringLiteral("ID_Afastamento = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(id)), 1);
}

} // namespace

namespace {

TEST_F(FormsAfastamento, AnEventAddedInTheS2230TabBecomesTheAbsencesLinkedEvent)
{
    // A stored absence without an event (saved while the client did not report).
    const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Afastamento"));
    // The row is written without ID_EvS2230, so the absence has no linked event although its
    // eSocial flag is 0. The form has to fill that link when an event is added by hand.
    sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, dtIniAfast, ID_MotAfast,"
                       " eSocial, Status, ID_Usu_Cad) VALUES (%1, %2, %3, CURRENT_DATE, 1, 0, 0, %4)")
            .arg(id)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(vemo::testing::TestServer::testUserId()));
    ClientDataSet* af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        // Changing to the tab is what opens the event dataset. With no rows in it an event can be
        // added, but there is none to edit.
        f.PgcAfastamento->setCurrentWidget(f.TabShteSocial);
        EXPECT_TRUE(dm.CdseSocial_Eventos->Active());
        EXPECT_EQ(dm.CdseSocial_Eventos->RecordCount(), 0);
        EXPECT_TRUE(f.BtnIneSocial->isEnabled());
        EXPECT_FALSE(f.BtnEdeSocial->isEnabled());
        {
            ModalScope modal([&](QDialog* d) {
                auto* e = dynamic_cast<TFrmeSocial_Eventos*>(d);
                if (!e)
                    return int(mrCancel);
                // The dialog comes with the event already tied to this absence and to layout 2230.
                // The test only has to choose the operation.
                EXPECT_EQ(e->Evento()->FieldByName(QStringLiteral("ID_Registro"))->AsInteger(), id);
                EXPECT_EQ(e->Evento()->FieldByName(QStringLiteral("codEvento"))->AsInteger(), 2230);
                // The first button is stored as tpOperacao 1. click() is used here, so its handler
                // runs by itself.
                e->RdgtpOperacao[0]->click();
                // Queued inside the dialog's function, just before the Ok that asks the question.
                log.answer(mbYes);
                e->BtnOk->click();
                return e->result();
            });
            f.BtnIneSocial->click();
        }
        EXPECT_EQ(dm.CdseSocial_Eventos->Tag(), 0);
        EXPECT_TRUE(f.BtnEdeSocial->isEnabled());
        f.BtnOk->click();
    });
    // The link is read from the absence and followed to the event, which shows that the two rows
    // point at each other and not merely that an event exists.
    const int evento = valorSql(QStringLiteral("SELECT ID_EvS2230 FROM Afastamento WHERE ID_Afastamento = %1").arg(id))
                           .toInt();
    EXPECT_GT(evento, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Registro, tpOperacao, Orig_Registro) FROM eSocial_Eventos"
                                      " WHERE ID_EveSocial = %1")
                           .arg(evento))
                  .toString(),
              QStringLiteral("%1|1|2").arg(id));
}

} // namespace

namespace {

// The absences tab of the employee record on a link row of the client.
TEST_F(FormsAfastamento, TheEmployeeRecordChecksTheAdmissionAndOffersTheRectificationOfAnOpenAccident)
{
    // The record's current client, kept in the window state that outlives this test. It is put
    // back to 0 at the end.
    mainWindowState().LbPesquisarPor.Tag = kCliente;
    TFrmCadFuncionarios ficha;
    ficha.DsPadrao->SetDataSet(dm.CdsFuncionarios); // as the dispatcher binds it; not being edited
    // The absences tab places its controls in this object, a child of the tab page. It belongs to
    // the page and must not be deleted here.
    auto* aba = ficha.TabShtAfastamento->findChild<employees::AbaAfastamento*>();
    ASSERT_NE(aba, nullptr);
    // Hides the fixture's member of the same name: this one fills the link row of the employee
    // record itself. Only the occupation varies, since that is what the button checks first.
    const auto vinculo = [&](const QVariant& ocupacao) {
        DataPacket v;
        v.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Funcionario", FieldType::Integer},
                    FieldDef{"ID_Ocupacao", FieldType::Integer}, FieldDef{"Vinculo", FieldType::SmallInt},
                    FieldDef{"Matricula", FieldType::String, 30}};
        v.rows = {{kCliente, kFuncionario, ocupacao, 0, QStringLiteral("M-1")}};
        ficha.CdsCli_Funcionario->SetData(v);
    };
    bool mostrado = false;
    // Notes that some dialog opened and cancels it. The first check expects no dialog, so mostrado
    // must stay false.
    ModalScope modal([&](QDialog*) {
        mostrado = true;
        return int(mrCancel);
    });

    vinculo(QVariant());
    log.clear();
    Guard([&] { aba->BtnInAfastamentoClick(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento dentro do Registro de Admissão dos "
                                                      "seguintes campos:\r- Ocupação com Ambiente de Trabalho e Cargo.\r")});
    EXPECT_FALSE(mostrado);

    // An open absence of motive "01" whose S-2230 event was sent.
    vinculo(5);
    const int aberto = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Afastamento"));
    const int evento = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_EveSocial"));
    // The event goes in before the absence that refers to it. Its receipt number is what marks it
    // as sent, and the button is expected to hand that number on.
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, ID_Cliente, ID_Registro, nrRecibo)"
                       " VALUES (%1, 2230, %2, %3, '1.1.0000000000000000077')")
            .arg(evento)
            .arg(kCliente)
            .arg(aberto));
    // A fixed start date, compared below with the date the rectification takes over as
    // dtIniAfastAnt.
    sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, dtIniAfast, ID_MotAfast,"
                       " eSocial, Status, ID_EvS2230) VALUES (%1, %2, %3, '2026-02-02', 1, 0, 0, %4)")
            .arg(aberto)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(evento));
    QString recibo;
    ModalScope retificacao([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmAfastRetif*>(d);
        // Set before the type is checked, so any dialog counts as shown. If it is another form,
        // the test still fails, because recibo stays empty.
        mostrado = true;
        if (!f)
            return int(mrCancel);
        ClientDataSet* af = f->Afastamento();
        EXPECT_EQ(af->FieldByName(QStringLiteral("tpRegistro"))->AsInteger(), 2);
        EXPECT_EQ(af->FieldByName(QStringLiteral("ID_MotAfast"))->AsInteger(), 2);
        EXPECT_EQ(af->FieldByName(QStringLiteral("codMotAfast"))->AsString(), QStringLiteral("03"));
        EXPECT_EQ(af->FieldByName(QStringLiteral("ID_RegAnt"))->AsInteger(), aberto);
        EXPECT_EQ(af->FieldByName(QStringLiteral("ID_RegOrigem"))->AsInteger(), aberto);
        EXPECT_EQ(af->FieldByName(QStringLiteral("dtIniAfastAnt"))->AsDateTime().date(), QDate(2026, 2, 2));
        EXPECT_EQ(af->FieldByName(QStringLiteral("codMotAfastAnt"))->AsString(), QStringLiteral("01"));
        // The button's hint holds the receipt only while the dialog is open and is empty again
        // afterwards, so it has to be read in here.
        recibo = Hint(aba->BtnInAfastamento);
        log.answer(mbYes);
        f->BtnCancelar->click();
        return f->result();
    });
    mostrado = false;
    log.clear();
    // This yes answers the offer of a rectification. The one queued inside the dialog is for the
    // question on cancelling.
    log.answer(mbYes);
    Guard([&] { aba->BtnInAfastamentoClick(); });
    EXPECT_TRUE(mostrado);
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("Existe um Afastamento em aberto.\rDeseja incluir um Registro "
                                                              "de Retificação do Motivo de Afastamento?")));
    EXPECT_EQ(recibo, QStringLiteral("1.1.0000000000000000077"));
    EXPECT_TRUE(Hint(aba->BtnInAfastamento).isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario)), 1)
        << "the cancelled rectification is not stored";

    // An open absence of another motive must be ended first.
    sql(QStringLiteral("UPDATE Afastamento SET ID_MotAfast = (SELECT ID_MotAfast FROM MotAfast WHERE codMotAfast = '21')"
                       " WHERE ID_Afastamento = %1")
            .arg(aberto));
    // With the motive now 21 the button must stop at its message: no offer is made and no dialog
    // opens.
    mostrado = false;
    log.clear();
    Guard([&] { aba->BtnInAfastamentoClick(); });
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(log.texts(),
              QStringList{QStringLiteral("Existe um afastamento em aberto. Obrigatório concluir para prosseguir.")});
    mainWindowState().LbPesquisarPor.Tag = 0;
}

} // namespace

namespace {

// An absence saved from the employee record: the record's occupation summary
// shows the leave at once, and the client's employee list draws the employee
// on leave in maroon, and, once the leave is over, deceased in purple.
TEST_F(FormsAfastamento, AnAbsenceSavedFromTheEmployeeRecordShowsInItsSummaryAndTheListsColour)
{
    // A confirmed employee without a bond (no registration number asked),
    // occupation 5.
    sql(QStringLiteral("UPDATE Cli_Funcionarios SET Status = 0, Vinculo = 1, ID_Ocupacao = 5 WHERE ID_Cliente = %1"
                       " AND ID_Funcionario = %2")
            .arg(kCliente)
            .arg(kFuncionario));
    // Obito 0 means deceased. The employee is so from the start of the test, and the list must
    // still show the leave first: maroon while it is open, and purple only after it has ended.
    sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Obito, Dta_Obito) VALUES (%1, 0, CURRENT_DATE)")
            .arg(kFuncionario));
    mainWindowState().LbPesquisarPor.Tag = kCliente;
    // Puts the current client back to 0 however the test ends, since the window state is shared
    // with the tests that follow.
    const auto limpa = qScopeGuard([] { mainWindowState().LbPesquisarPor.Tag = 0; });
    ClientDataSet* pessoa = dm.CdsFuncionarios;
    pessoa->Close();
    if (pessoa->params().isEmpty())
        pessoa->FetchParams();
    pessoa->ParamByName(QStringLiteral("ID_Pessoa")).value = kFuncionario;
    pessoa->Open();
    TFrmCadFuncionarios ficha;
    ficha.DsPadrao->SetDataSet(pessoa);
    // The record's own link dataset, read from the server, not the fixture's member of that name.
    // It must be open before the absence is saved, so that the test can see it being read again.
    ClientDataSet* vinculo = ficha.CdsCli_Funcionario;
    vinculo->FetchParams();
    vinculo->ParamByName(QStringLiteral("ID_Cliente")).value = kCliente;
    vinculo->ParamByName(QStringLiteral("ID_Funcionario")).value = kFuncionario;
    vinculo->Open();
    EXPECT_TRUE(ficha.fResumoOcupacao().contains(QStringLiteral("Afastado: Não")));
    // Reads the client's list again on each call, because the colour follows from the values of
    // the row and an already open list would still hold the old ones.
    const auto cor = [&] {
        ClientDataSet* lista = dm.CdsCli_Funcionarios;
        lista->Close();
        if (lista->params().isEmpty())
            lista->FetchParams();
        lista->ParamByName(QStringLiteral("ID_Cliente")).value = kCliente;
        lista->Open();
        EXPECT_TRUE(lista->Locate(QStringLiteral("ID_Funcionario"), kFuncionario));
        return fCorLinhaPesquisa(160, *lista, lista->currentRow());
    };

    auto* aba = ficha.TabShtAfastamento->findChild<employees::AbaAfastamento*>();
    ASSERT_NE(aba, nullptr);
    // Ten days back, so that an end eight days later falls two days ago and the leave is over
    // today.
    const QDate inicio = QDate::currentDate().addDays(-10);
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmAfastamento*>(d);
            if (!f)
                return int(mrCancel);
            ClientDataSet* af = f->Afastamento();
            af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(inicio);
            af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("21"));
            Guard([&] { f->ParMotivo()->pSaiCodigo(); });
            f->CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->SetAsString(QStringLiteral("Licença"));
            f->BtnOk->click();
            return f->result();
        });
        log.clear();
        Guard([&] { aba->BtnInAfastamentoClick(); });
        // With no absence open and an occupation in the link row, the button asks nothing and goes
        // straight to the form, and the save gives no message either.
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(ficha.LbResumoOcupacao->text().contains(
        QStringLiteral("Afastado: Sim ") + inicio.toString(QStringLiteral("dd/MM/yyyy"))))
        << ficha.LbResumoOcupacao->text().toStdString();
    EXPECT_EQ(Tag(ficha.TabShtLotacaoAtual), 0);
    EXPECT_EQ(fInteiroCampo(vinculo, "Afastado", 1), 0) << "the link row is read again";
    EXPECT_EQ(cor(), QVariant(clMaroon())) << "on leave";

    // The leave ends: the deceased employee shows as such.
    ClientDataSet* af = lista();
    // The one absence is the only row, so the dataset already stands on it and no Locate is
    // needed.
    ASSERT_EQ(af->RecordCount(), 1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        af->Edit();
        af->FieldByName(QStringLiteral("dtTermAfast"))->SetValue(inicio.addDays(8));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(cor(), QVariant(clPurple())) << "deceased";
}

// A stored open absence of motive 21 with its additional data row.
int absenceStored(const QString& observacao)
{
    // Writes the rows directly, without the form's rules. eSocial 1 keeps events out of the tests
    // that use it, and the start is two days ago. The motive id is looked up by its code: if the
    // code were not there, no absence would be inserted. The observation goes between quotes in
    // the statement as it is, so it must contain no apostrophe.
    const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Afastamento"));
    sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, tpRegistro, dtIniAfast,"
                       " ID_MotAfast, eSocial, Status, ID_Usu_Cad) SELECT %1, %2, %3, 1, CURRENT_DATE - 2, ID_MotAfast,"
                       " 1, 0, %4 FROM MotAfast WHERE codMotAfast = '21'")
            .arg(id)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(vemo::testing::TestServer::testUserId()));
    sql(QStringLiteral("INSERT INTO Afast_Ad (ID_Afastamento, observacao, infOnus) VALUES (%1, '%2', 0)")
            .arg(id)
            .arg(observacao));
    return id;
}

TEST_F(FormsAfastamento, AStoredAbsencesObservationChangesOnlyWithTheEditRightAndTakes255Characters)
{
    const int id = absenceStored(QStringLiteral("antes"));
    // Built with the application's own function, so the test follows its wording and fixes only
    // the menu, the module and the right that are named.
    const QString semPermissao = fMsgSemDireito(QStringLiteral("Atendimento"), QStringLiteral("Gestão de Absenteísmo"),
                                                QStringLiteral("Alterar"));

    // Set before the rights are cut, so the test user gets them back also when an ASSERT ends the
    // test early.
    const auto semDireitos = qScopeGuard([&] { direitosPlenos(); });
    // Without the edit right of the absences the memo keeps its text.
    direitosAfastamento(1);
    ClientDataSet* af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        // The memo is not disabled for lack of the right. The refusal comes at the first key, with
        // the message.
        ASSERT_TRUE(f.DBMemoObservacao->isEnabled());
        log.clear();
        f.DBMemoObservacao->setFocus();
        QTest::keyClicks(f.DBMemoObservacao, QStringLiteral("x"));
        EXPECT_EQ(log.texts(), QStringList{semPermissao});
        EXPECT_EQ(f.DBMemoObservacao->toPlainText(), QStringLiteral("antes"));
        // Neither the additional data nor the absence itself may have gone into edit, or a later
        // Confirmar could try to save a change that was refused.
        EXPECT_FALSE(f.CdsAfast_Ad->IsEditing());
        EXPECT_FALSE(af->IsEditing());
    });

    // With it the text is taken, up to 255 characters, and saved.
    direitosAfastamento(0);
    af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        log.clear();
        f.DBMemoObservacao->setFocus();
        // The cursor goes behind the stored text, so that the typed words follow "antes" and do
        // not come before it.
        f.DBMemoObservacao->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.DBMemoObservacao, QStringLiteral(" depois"));
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(af->IsEditing()) << "the absence goes into edit with its data";
        // Pasted text past the limit is cut there; typing at the limit is not taken.
        f.DBMemoObservacao->insertPlainText(QString(300, u'a'));
        // "antes depois" has 12 characters, so 243 of the 300 pasted ones fit.
        EXPECT_EQ(f.DBMemoObservacao->toPlainText().size(), 255);
        QTest::keyClicks(f.DBMemoObservacao, QStringLiteral("zz"));
        const QString texto = f.CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->AsString();
        EXPECT_EQ(texto.size(), 255);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("antes depoisaaa")));
        EXPECT_FALSE(texto.contains(u'z'));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT length(observacao) FROM Afast_Ad WHERE ID_Afastamento = %1").arg(id)).toInt(),
              255);
}

// A new absence typed with its end is stored ended in the one save that
// makes it, with its start's and its end's events, also by a user who may
// add absences but not edit them: the employee is not left on leave.
TEST_F(FormsAfastamento, ANewAbsenceTypedWithItsEndIsStoredEndedWithBothEventsInOneSave)
{
    // Set before the rights are cut in the next line, for the same reason as in the test above.
    const auto semDireitos = qScopeGuard([&] { direitosPlenos(); });
    direitosAfastamento(1);
    ClientDataSet* af = lista();
    af->Append();
    af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        af->FieldByName(QStringLiteral("dtIniAfast"))->SetValue(QDate::currentDate().addDays(-5));
        af->FieldByName(QStringLiteral("dtTermAfast"))->SetValue(QDate::currentDate().addDays(-1));
        af->FieldByName(QStringLiteral("codMotAfast"))->SetAsString(QStringLiteral("21"));
        Guard([&] { f.ParMotivo()->pSaiCodigo(); });
        f.CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->SetAsString(QStringLiteral("Licença"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
        // The tag of the end's label is 1 once the end has been recorded; an absence with an end
        // date still pending shows 0.
        EXPECT_EQ(Tag(f.LbdtTermAfast), 1);
    });
    const int id = af->FieldByName(QStringLiteral("ID_Afastamento"))->AsInteger();
    ASSERT_GT(id, 0);
    // The join goes through ID_EvS2230, so it finds only the linked event, and that must be the 3
    // of the end and not the 1 of the start. PostgreSQL writes a true condition as t.
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', A.Status, A.dtTermAfast IS NOT NULL, EE.tpOperacao)"
                                   " FROM Afastamento A JOIN eSocial_Eventos EE ON EE.ID_EveSocial = A.ID_EvS2230"
                                   " WHERE A.ID_Afastamento = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("1|t|3"))
        << "stored ended, linked to its end's event";
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(tpOperacao::text, ',' ORDER BY ID_EveSocial) FROM eSocial_Eventos"
                                   " WHERE codEvento = 2230 AND ID_Registro = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Afastado FROM Cli_Funcionarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                        .arg(kCliente)
                        .arg(kFuncionario))
                  .toInt(),
              1)
        << "not on leave";
}

// An open absence stored with an end date whose end was never recorded (as
// a refused second save left it) has its end recorded by the next Confirmar,
// nothing else changed.
TEST_F(FormsAfastamento, AnOpenAbsenceThatKeptAnEndDateHasItsEndRecordedOnConfirmar)
{
    const int id = absenceStored(QStringLiteral("fim pendente"));
    // Only the date is written and Status stays 0, so the absence has an end date but still counts
    // as open.
    sql(QStringLiteral("UPDATE Afastamento SET dtTermAfast = CURRENT_DATE - 1 WHERE ID_Afastamento = %1").arg(id));
    ClientDataSet* af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        EXPECT_FALSE(f.SomenteLeitura());
        EXPECT_EQ(Tag(f.LbdtTermAfast), 0);
        log.clear();
        // No field was touched and the row is not in edit, yet the click must not pass as nothing
        // to save.
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Afastamento WHERE ID_Afastamento = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Afastado FROM Cli_Funcionarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                        .arg(kCliente)
                        .arg(kFuncionario))
                  .toInt(),
              1)
        << "not on leave";
}

TEST_F(FormsAfastamento, AnAbsenceEndsOnTheDateTheEmptyPickerShowsWhenItIsPickedInTheCalendar)
{
    const int id = absenceStored(QStringLiteral("fim hoje"));
    ClientDataSet* af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        DBDataPicker* fim = f.DtpdtTermAfast;
        ASSERT_TRUE(fim->Vazio());
        // The server's day, not the workstation's, which may differ around midnight or with a
        // wrong clock.
        const QDate mostrada = fDtaDBServer().date(); // the day the calendar of an empty picker opens on
        // If this day is already the selected one, setSelectedDate changes nothing and sends no
        // signal. The click is therefore emitted by hand, and the picker must take the date from
        // it.
        fim->calendarWidget()->setSelectedDate(mostrada);
        Q_EMIT fim->calendarWidget()->clicked(mostrada);
        EXPECT_FALSE(fim->Vazio());
        EXPECT_EQ(af->FieldByName(QStringLiteral("dtTermAfast"))->AsDateTime().date(), mostrada);
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(f.result(), mrOk) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT concat_ws('|', Status, dtTermAfast = CURRENT_DATE) FROM Afastamento"
                                   " WHERE ID_Afastamento = %1")
                        .arg(id))
                  .toString(),
              QStringLiteral("1|t"));
}

TEST_F(FormsAfastamento, TheMouseWheelMovesTheFormAndLeavesTheControlsUnderItAlone)
{
    const int id = absenceStored(QStringLiteral("rolagem"));
    ClientDataSet* af = lista();
    ASSERT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
    // Sends the event straight to the widget and returns after it was handled. A delta of 120 is
    // one notch of the wheel: negative rolls down, positive up.
    const auto roda = [](QWidget* w, int delta) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    mostra<TFrmAfastamento>([&](TFrmAfastamento& f) {
        // Made low on purpose, so that the page doesn't fit and has something to scroll. The
        // events processed next let the layout settle before the range of the bar is read.
        f.resize(900, 320);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QScrollBar* barra = f.ScbAfastamento->verticalScrollBar();
        ASSERT_GT(barra->maximum(), barra->singleStep()) << "the page is taller than the form";
        const int motivo = f.DBLkpCmbMotAfast->currentIndex();

        roda(f.DBLkpCmbMotAfast, -120);
        EXPECT_EQ(barra->value(), barra->singleStep()) << "one step down";
        EXPECT_EQ(f.DBLkpCmbMotAfast->currentIndex(), motivo) << "the list under the mouse keeps its motive";
        roda(f.DtpdtIniAfast, -120);
        EXPECT_EQ(barra->value(), 2 * barra->singleStep());
        // absenceStored set the start two days ago; a wheel turn over the picker must not have
        // moved it.
        EXPECT_EQ(af->FieldByName(QStringLiteral("dtIniAfast"))->AsDateTime().date(), QDate::currentDate().addDays(-2));
        // The page is two steps down, so the third notch up has nowhere left to go and the value
        // stays at 0.
        roda(f.DBMemoObservacao, 120);
        roda(f.DBMemoObservacao, 120);
        roda(f.DBMemoObservacao, 120);
        EXPECT_EQ(barra->value(), 0) << "never above the top";
        EXPECT_FALSE(af->IsEditing());

        // The motive list dropped down takes the wheel itself.
        f.DBLkpCmbMotAfast->showPopup();
        ASSERT_TRUE(f.DBLkpCmbMotAfast->view()->isVisible());
        // The list's events arrive at its viewport. The page is at the top, where a notch down
        // would move it by one step, so a value of 0 shows that the list kept the event.
        roda(f.DBLkpCmbMotAfast->view()->viewport(), -120);
        EXPECT_EQ(barra->value(), 0);
        f.DBLkpCmbMotAfast->hidePopup();
    });
}

} // namespace
