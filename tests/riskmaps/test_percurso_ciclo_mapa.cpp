// A site map's programmes from the main window as a user goes: "Elaborar
// PPRA" refused while the site has no commercial contract, then started (its
// elaboration editor opens); "Finalizar PPRA" lists what is missing,
// then finishes once it is filled (the document slots are "Não Gerar"); the
// LTCAT elaborated and finished; the PCMSO started, its validity starting
// tomorrow refused, then put in force from today; an addendum included; the
// map reopened. A year on, last year's map copied for the next period and the
// copy put in force with the dates the copy proposed. With VEMO_CAPTURAS the
// windows are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "riskmaps/UCadCli_MRAdendos.h"
#include "riskmaps/UCadCli_MRNovo.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UMapaRiscosRegras.h"

#include <QLabel>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 963402;
constexpr int kMapa = 963180;
constexpr int kRepresentante = 963206;
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "43";

class PercursoCicloMapa : public MapaRiscosServidor {
protected:
    QDate hoje;

    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        // Made once for the suite's walks.
        if (valorSql(QStringLiteral("SELECT 1 FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).isNull())
            fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina43"), kSenha);
        hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kRepresentante));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status) VALUES (%1, 'Rita Representante',"
                           " 0, 0)")
                .arg(kRepresentante));
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato) VALUES (%1, %2)").arg(kCliente).arg(kRepresentante));
        // A stored site map whose PPRA has its data but for the employee count
        // and the employer's representative; its LTCAT filled; every document
        // slot "Não Gerar" (no document is generated on this road). The
        // site has no commercial contract yet.
        mapa(kMapa, kLocal, 0, 0);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET eSocial = 1, Dta_LevPPRA = '%2', Dta_IniPPRA = '%2',"
                           " Dta_FinPPRA = '%3', ID_PrestPPRA = 1, ID_RespAmbPPP = %4, Dta_LevLTCAT = '%2',"
                           " ID_PrestLTCAT = 1, ID_ProfLTCAT = %4, ID_AcompLTCAT = %5, ID_PrestPCMSO = 1"
                           " WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(hoje.addDays(-30).toString(Qt::ISODate), hoje.addDays(334).toString(Qt::ISODate))
                .arg(kEngenheiro)
                .arg(kRepresentante));
        QStringList naoGerar;
        for (const QString& slot : riskmaps::fSlotsDocumentos())
            naoGerar << QStringLiteral("UpLoad_%1 = 1").arg(slot);
        sql(QStringLiteral("UPDATE Cli_MRAd SET %1 WHERE ID_MapRisco = %2").arg(naoGerar.join(u','), QString::number(kMapa)));
        sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional) VALUES (%1, %2)").arg(kMapa).arg(kEngenheiro));
        sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional) VALUES (%1, %2)").arg(kMapa).arg(kMedico));
        sql(QStringLiteral("UPDATE Cli_LotaSub SET ID_Contrato = NULL WHERE ID_Lotacao = %1").arg(kLocal));
    }

    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kRepresentante));
        MapaRiscosServidor::TearDown();
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kRepresentante));
    }

    // The main window of the supervisor logged in, listing the client.
    std::unique_ptr<TFrmPrincipal> principal()
    {
        RespostaLogin chefe;
        chefe.usuario = QStringLiteral("regina43");
        chefe.senha = kSenha;
        auto frm = fIniciaPrograma(chefe);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        EXPECT_EQ(dm.CdsClientes->RecordCount(), 1);
        return frm;
    }

    static QString estados()
    {
        return valorSql(QStringLiteral("SELECT Status || '/' || Status_PPRA || '/' || Status_LTCAT || '/' || Status_PCMSO"
                                       " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                            .arg(kMapa))
            .toString();
    }

    // Clicks the button answering Yes to its questions; the programme editor
    // or the addenda window it opens is pictured and closed. The titles of
    // those windows.
    QStringList clica(QPushButton* b, int sim, const char* figura = nullptr)
    {
        QStringList etapas;
        ModalScope etapa([&](QDialog* d) {
            if (auto* editor = dynamic_cast<TFrmCadCli_MRPPRA*>(d)) {
                etapas << editor->windowTitle();
                if (figura)
                    captura(editor, kPasta, figura);
                editor->done(mrOk);
                return editor->result();
            }
            if (auto* adendos = dynamic_cast<TFrmCadCli_MRAdendos*>(d)) {
                etapas << adendos->windowTitle();
                // Four pages, the last (the site's S-1060 events) never shown.
                EXPECT_EQ(adendos->PgcAdendos->count(), 4);
                EXPECT_FALSE(adendos->PgcAdendos->isTabVisible(adendos->PgcAdendos->indexOf(adendos->TbseSocial)));
                if (figura)
                    captura(adendos, kPasta, figura);
                return int(mrCancel);
            }
            return int(mrCancel);
        });
        log.clear();
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
        return etapas;
    }
};

TEST_F(PercursoCicloMapa, AMapsProgrammesFromElaborationToValidityAnAddendumAndTheReopen)
{
    auto frm = principal();
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // The client record opened from the main window, the map edited from
    // the site's list; noMapa runs while the map form shows.
    std::function<void(TFrmCadCli_MapRiscos&)> noMapa;
    const auto abreMapa = [&](const char* figuraLista) {
        noMapaDoCliente(*frm, kLocal, kMapa, noMapa, [&](QDialog* c) {
            if (figuraLista)
                captura(c, kPasta, figuraLista);
        });
    };

    // --- Without a commercial contract the PPRA does not start ---
    noMapa = [&](TFrmCadCli_MapRiscos& f) {
        EXPECT_EQ(f.BtnElaborarPPRA->text(), QStringLiteral("Elaborar PPRA"));
        EXPECT_FALSE(f.BtnFinalizarPPRA->isEnabled());
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "01-mapa-nao-iniciado");
        EXPECT_TRUE(clica(f.BtnElaborarPPRA, 0).isEmpty());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do contrato comercial antes da "
                                                          "elaboração do PPRA.")});
    };
    abreMapa(nullptr);
    EXPECT_EQ(estados(), QStringLiteral("0/0/0/0"));

    // --- With it: elaborated, finished, the LTCAT, the PCMSO in force ---
    sql(QStringLiteral("UPDATE Cli_LotaSub SET ID_Contrato = %1 WHERE ID_Lotacao = %2").arg(kContratoLocal).arg(kLocal));
    noMapa = [&](TFrmCadCli_MapRiscos& f) {
        EXPECT_EQ(clica(f.BtnElaborarPPRA, 1, "02-editor-ppra"),
                  QStringList{QStringLiteral("Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA")});
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja realmente iniciar o processo de elaboração do Programa de "
                                                       "Prevenção de Riscos Ambientais - PPRA?"));
        EXPECT_EQ(estados(), QStringLiteral("0/1/0/0"));
        EXPECT_TRUE(f.BtnFinalizarPPRA->isEnabled());

        // What is missing, in order; nothing changes.
        clica(f.BtnFinalizarPPRA, 0);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Preencha os campos obrigatórios ou inválidos:\n\n"
                                                          "- Quantidade de Funcionários\n"
                                                          "- Representante Designado(a) pelo Empregador\n")});
        EXPECT_EQ(estados(), QStringLiteral("0/1/0/0"));
        f.DBEdQtde_FuncLev->setFocus();
        QTest::keyClicks(f.DBEdQtde_FuncLev, QStringLiteral("48"));
        escolhe(f.DBLkpCmbAcompPPRA, QStringLiteral("Rita Representante"));
        captura(&f, kPasta, "03-ppra-preenchido");
        clica(f.BtnFinalizarPPRA, 1);
        EXPECT_EQ(log.texts().value(0).left(60) + log.texts().mid(1).join(u'|'),
                  QStringLiteral("Informamos que essa operação irá finalizar a elaboração do PPRA. ").left(60));
        EXPECT_EQ(estados(), QStringLiteral("0/2/0/0")) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.BtnElaborarPPRA->text(), QStringLiteral("Consultar PPRA"));
        EXPECT_FALSE(f.BtnFinalizarPPRA->isEnabled());
        EXPECT_FALSE(f.DtpDta_IniPPRA->isEnabled()) << "a finished PPRA is read only";

        f.PgcMap_Riscos->setCurrentWidget(f.TbsLTCAT);
        EXPECT_TRUE(f.BtnElaborarLTCAT->isEnabled());
        EXPECT_EQ(clica(f.BtnElaborarLTCAT, 1),
                  QStringList{QStringLiteral("Vemo® q5 - Elaboração Laudo Técnico das Condições Ambientais do Trabalho - "
                                             "LTCAT")});
        EXPECT_TRUE(f.BtnFinalizarLTCAT->isEnabled());
        clica(f.BtnFinalizarLTCAT, 1);
        EXPECT_EQ(estados(), QStringLiteral("0/2/2/0")) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.BtnElaborarLTCAT->text(), QStringLiteral("Consultar LTCAT"));
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "04-ltcat-finalizado");

        // The PCMSO cannot start tomorrow; from today it goes in force.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        EXPECT_EQ(clica(f.BtnElaborarPCMSO, 1),
                  QStringList{QStringLiteral("Vemo® q5 - Elaboração Programa de Controle Médico de Saúde Ocupacional - "
                                             "PCMSO")});
        ASSERT_TRUE(f.BtnVigenciaPCMSO->isEnabled());
        digitaData(f.DtpDta_IniPCMSO, hoje.addDays(1));
        clica(f.BtnVigenciaPCMSO, 1);
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_EQ(log.texts().value(1), QStringLiteral("Preencha os campos obrigatórios ou inválidos:\n\n"
                                                       "- Data Início maior que a Data de Hoje\n"));
        EXPECT_EQ(estados(), QStringLiteral("0/2/2/1"));
        digitaData(f.DtpDta_IniPCMSO, hoje);
        captura(&f, kPasta, "05-pcmso-inicio-hoje");
        clica(f.BtnVigenciaPCMSO, 2);
        EXPECT_EQ(estados(), QStringLiteral("1/2/2/2")) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(f.isVisible()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.MapaVigente(), kMapa);
        EXPECT_EQ(f.BtnElaborarPCMSO->text(), QStringLiteral("Consultar PCMSO"));
        EXPECT_FALSE(f.BtnVigenciaPCMSO->isEnabled());
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "06-pcmso-em-vigencia");

        // An addendum of the map in force; never deleted.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsAdendos);
        ASSERT_TRUE(f.BtnInAdendo->isEnabled());
        EXPECT_FALSE(f.BtnEdAdendo->isEnabled());
        EXPECT_EQ(clica(f.BtnInAdendo, 1, "07-adendo-etapa"),
                  QStringList{QStringLiteral("Vemo® q5 - Mapeamento de Riscos - Adendos (Revisões)")});
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja realmente iniciar o processo de elaboração do adendo?"));
        EXPECT_EQ(f.CdsCli_MRAdendos->RecordCount(), 1);
        EXPECT_TRUE(f.BtnExAdendo->isEnabled());
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "08-adendos");
        clica(f.BtnExAdendo, 0);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Para mais informações, "
                                                          "consulte o Supervisor Vemo® ou o Suporte Técnico.")});
        // A second one waits for the first.
        clica(f.BtnInAdendo, 0);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo em "
                                                          "aberto.")});

        // The map reopened: the form closes.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsComplementos);
        ASSERT_TRUE(f.BtnReabrirMR->isVisible());
        ASSERT_TRUE(f.BtnReabrirMR->isEnabled());
        EXPECT_TRUE(f.BtnReabrirPCMSO->isEnabled());
        captura(&f, kPasta, "09-complementos-reabrir");
        clica(f.BtnReabrirMR, 1);
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja realmente reabrir este Mapeamento de Riscos para alteração?"));
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    };
    abreMapa("10-lista-reaberto");
    EXPECT_EQ(estados(), QStringLiteral("0/1/1/1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_LotaSub WHERE ID_Lotacao = %1").arg(kLocal)).toInt(),
              kMapa);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MRAdendos"),
                     QStringLiteral("ID_MapRisco = %1 AND ID_Adendo = 1 AND Status = 0 AND eSocial = 0"
                                    " AND ID_Usu_Cad = %2")
                         .arg(kMapa)
                         .arg(kChefe)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_MapRiscos"),
                     QStringLiteral("ID_MapRisco = %1 AND Qtde_FuncLev = 48 AND ID_AcompPPRA = %2 AND ID_Usu_FinPPRA = %3"
                                    " AND ID_Usu_FinLTCAT = %3 AND ID_Usu_FinPCMSO = %3 AND Dta_IniPCMSO = CURRENT_DATE")
                         .arg(kMapa)
                         .arg(kRepresentante)
                         .arg(kChefe)),
              1);
}

// The yearly renewal as a user goes: last year's map in force is copied
// from the site's list ("Copiar PPRA Anterior"), the copy takes the period
// that follows, its PPRA is finished and its PCMSO put in force on the
// dates the copy proposed; it becomes the site's map in force.
TEST_F(PercursoCicloMapa, LastYearsMapCopiedForTheNextPeriodGoesInForceWithTheProposedDates)
{
    // Last year's map put in force, its period ended five weeks ago.
    const QDate inicio = hoje.addDays(-400), fim = hoje.addDays(-36);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PPRA = 2, Status_LTCAT = 2, Status_PCMSO = 1,"
                       " Qtde_FuncLev = 48, ID_AcompPPRA = %2, Dta_LevPPRA = '%3', Dta_IniPPRA = '%3', Dta_FinPPRA = '%4',"
                       " Dta_IniPCMSO = '%3', Dta_FinPCMSO = '%4' WHERE ID_MapRisco = %1")
            .arg(kMapa)
            .arg(kRepresentante)
            .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate)));
    sql(QStringLiteral("UPDATE Cli_LotaSub SET ID_Contrato = %1 WHERE ID_Lotacao = %2").arg(kContratoLocal).arg(kLocal));
    Guard([&] { EXPECT_TRUE(fExecVigenciaPCMSONov(1, kCliente, kMapa, kLocal, 1, 0, kChefe, 1)); });
    ASSERT_EQ(estados(), QStringLiteral("1/2/2/2"));
    // The maps' numbering past last year's, as it is where that map was made.
    sql(QStringLiteral("INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo) VALUES (0, 'ID_MapRisco', %1)"
                       " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo = GREATEST(Nro_Seq.ID_Campo, EXCLUDED.ID_Campo)")
            .arg(kMapa));
    auto frm = principal();
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    const QString periodo = QStringLiteral("%1 à %2 ID %3")
                                .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")), fim.toString(QStringLiteral("dd/MM/yyyy")))
                                .arg(kMapa, 6, 10, QLatin1Char('0'));
    int novo = 0;
    bool copiado = false, emVigencia = false;
    const auto noNovoMapa = [&](TFrmCadCli_MapRiscos& m) {
        novo = valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_MapRiscos WHERE ID_MROrigem = %1").arg(kMapa)).toInt();
        // The period that follows last year's, as the copy proposes it.
        EXPECT_EQ(m.DtpDta_IniPPRA->date(), fim.addDays(1));
        EXPECT_EQ(m.DtpDta_FinPPRA->date(), fim.addDays(1).addMonths(12).addDays(-1));
        EXPECT_EQ(m.DtpDta_IniPCMSO->date(), fim.addDays(1));
        captura(&m, kPasta, "11-renovacao-copiada");
        digitaData(m.DtpDta_LevPPRA, fim.addDays(10));
        clica(m.BtnElaborarPPRA, 2);
        clica(m.BtnFinalizarPPRA, 1);
        ASSERT_EQ(m.BtnElaborarPPRA->text(), QStringLiteral("Consultar PPRA")) << log.texts().join(u'|').toStdString();
        m.PgcMap_Riscos->setCurrentWidget(m.TbsPCMSO);
        clica(m.BtnElaborarPCMSO, 1);
        ASSERT_TRUE(m.BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
        clica(m.BtnVigenciaPCMSO, 2);
        EXPECT_FALSE(m.BtnVigenciaPCMSO->isEnabled()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(m.MapaVigente(), novo);
        captura(&m, kPasta, "12-renovacao-em-vigencia");
        emVigencia = true;
    };
    naListaDeMapas(*frm, kLocal, [&](clients::TListasCliente& l) {
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmCadCli_MRNovo*>(d)) {
                n->GrpTipoCadastro->button(0)->click();
                escolhe(n->DBLkpCmbLocalLev, QStringLiteral("Unidade Contagem"));
                escolhe(n->DBLkpCmbPPRA, periodo);
                log.clear();
                log.answer(mbYes);
                n->BtnOk->click();
                copiado = n->result() == int(mrOk);
                return n->result();
            }
            if (auto* m = dynamic_cast<TFrmCadCli_MapRiscos*>(d)) {
                m->show();
                noNovoMapa(*m);
                m->hide();
                return int(mrCancel);
            }
            return int(mrCancel);
        });
        l.Mapas.BtnIncluir->click();
    });
    EXPECT_TRUE(copiado) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(emVigencia) << log.texts().join(u'|').toStdString();
    ASSERT_GT(novo, kMapa);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_LotaSub WHERE ID_Lotacao = %1").arg(kLocal)).toInt(), novo);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Status_PPRA || '/' || Status_PCMSO || '/' || ID_MRAnt"
                                      " FROM Cli_MapRiscos WHERE ID_MapRisco = %1")
                           .arg(novo))
                  .toString(),
              QStringLiteral("1/2/2/%1").arg(kMapa));
}

} // namespace
