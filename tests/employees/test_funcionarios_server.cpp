// The eSocial event editor and the employee records against a real server:
// an opener creating an event, the required operation, an exclusion taking
// the earlier receipt, an unchanged event, resending, the stored XML, the
// event and its additional row saved together and a stale save refused; the
// employee's link row and its codes under two workstations.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UCadFuncionarios_Basico.h"
#include "employees/UeSocial_Eventos.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UCadValidaNovo.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <thread>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 940001;
constexpr int kFuncionario = 940002;
constexpr int kRegistro = 770001;

class Eventos : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Registro = %1").arg(kRegistro));
        sql(QStringLiteral("DELETE FROM eSocial_Lotes WHERE ID_LoteEvento = %1").arg(kRegistro));
    }

    // The opener's dataset on the events of the source row (or one event).
    ClientDataSet* abre(int idEvento)
    {
        ClientDataSet* ev = dm.CdseSocial_Eventos;
        ev->Close();
        if (ev->params().isEmpty())
            ev->FetchParams();
        ev->params()[0].value = idEvento;
        ev->params()[1].value = 0;
        ev->params()[2].value = 2230;
        ev->params()[3].value = kRegistro;
        ev->Open();
        ev->SetTag(0);
        return ev;
    }

    // Creates a row as an opener does (absence of an employee).
    ClientDataSet* novo()
    {
        ClientDataSet* ev = abre(0);
        ev->SetTag(1);
        ev->Append();
        const QVariantMap v{
            {"ID_Empresa", 1},          {"ID_Cliente", kCliente}, {"ID_Local", 3}, {"ID_Funcionario", kFuncionario},
            {"ID_Registro", kRegistro}, {"codEvento", 2230}};
        for (auto it = v.begin(); it != v.end(); ++it)
            ev->FieldByName(it.key())->SetValue(it.value());
        return ev;
    }

    // A stored event of the source row, as the transmission component leaves it.
    int guardado(int status, const QString& extra = {}, const QString& valores = {})
    {
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_EveSocial"));
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, "
                           "tpOperacao, Situacao, Status,"
                           " indRetif, Orig_Registro, ID_Registro, ID_Usu_Cad%1) "
                           "VALUES (%2, 2230, 1, 1, %3, 1, 2, %4, 1%5)")
                .arg(extra)
                .arg(id)
                .arg(status)
                .arg(kRegistro)
                .arg(valores));
        return id;
    }

    // Shows the editor as the opener does; fn sees it while it is shown.
    int mostra(int idAnterior, const std::function<void(TFrmeSocial_Eventos&)>& fn, const QString& recibo = {})
    {
        TFrmeSocial_Eventos f;
        SetTag(f.LbID, idAnterior);
        SetHint(f.LbnrReciboRetif, recibo);
        f.show();
        fn(f);
        if (f.isVisible()) {
            log.answer(mbYes);
            f.BtnCancelar->click();
        }
        return f.result();
    }

    // Opens one event on the provider as any program could, changes it and
    // applies; returns the server's refusal ("" when it was written).
    QString envia(int id, const std::function<void(ClientDataSet&)>& muda)
    {
        ClientDataSet cds;
        cds.SetProviderName(QStringLiteral("DspeSocial_Eventos"));
        cds.SetRemoteServer(dm.DMCadastros);
        cds.FetchParams();
        cds.params()[0].value = id;
        cds.params()[1].value = 0;
        cds.params()[2].value = 2230;
        cds.params()[3].value = kRegistro;
        cds.Open();
        QString recusa;
        cds.OnReconcileError = [&](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction& a) {
            recusa = e.message;
            a = ReconcileAction::Skip;
        };
        muda(cds);
        if (cds.IsEditing())
            cds.Post();
        cds.ApplyUpdates(0);
        return recusa;
    }

    int campo(const QString& coluna, int id)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM eSocial_Eventos WHERE ID_EveSocial = %2").arg(coluna).arg(id))
            .toInt();
    }
};

TEST_F(Eventos, AnOpenerCreatesAnAvailableEventAndSeesItStored)
{
    ClientDataSet* ev = novo();
    const int r = mostra(0, [&](TFrmeSocial_Eventos& f) {
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_FALSE(f.Existente());
        EXPECT_EQ(f.CmbStatus->currentText(), QStringLiteral("Disponível para Envio"));
        EXPECT_FALSE(f.CmbStatus->isEnabled());
        for (QRadioButton* b : f.RdgtpOperacao) {
            EXPECT_TRUE(b->isEnabled());
            EXPECT_FALSE(b->isChecked()) << "no operation is preselected";
        }
        EXPECT_FALSE(f.CkbCancelado->isEnabled());
        EXPECT_FALSE(f.BtnReenviar->isEnabled());
        EXPECT_FALSE(f.LbEvento_XML->isEnabled());

        // Confirming without an operation names it.
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Operação")))
            << log.texts().join(u'|').toStdString();

        f.RdgtpOperacao[0]->click();
        log.clear();
        log.answer(mbYes); // "Confirma a inclusão e a disponibilização deste evento?"
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Confirma a inclusão e a disponibilização")));
    });
    EXPECT_EQ(r, int(mrOk));
    EXPECT_EQ(ev->Tag(), 1) << "a new row was stored";
    const int id = ev->FieldByName(QStringLiteral("ID_EveSocial"))->AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', codEvento, tpOperacao, "
                                      "Situacao, Status, indRetif,"
                                      " Orig_Registro, ID_Cliente, ID_Funcionario, "
                                      "ID_Usu_Cad > 0, Dta_Cad = CURRENT_DATE)"
                                      " FROM eSocial_Eventos WHERE ID_EveSocial = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("2230|1|1|1|1|2|%1|%2|t|t").arg(kCliente).arg(kFuncionario));
    EXPECT_EQ(linhas(QStringLiteral("eSocial_EventosAd"), QStringLiteral("ID_EveSocial = %1").arg(id)), 1);

    // The opener shows it again: a stored, available event.
    abre(id);
    mostra(id, [&](TFrmeSocial_Eventos& f) {
        EXPECT_TRUE(f.Existente());
        EXPECT_EQ(f.EdcodEvento->text(), QStringLiteral("S-2230"));
        EXPECT_EQ(f.EdID_EveSocial->text(), QString::number(id));
        EXPECT_EQ(f.CmbStatus->currentText(), QStringLiteral("Disponível para Envio"));
        EXPECT_TRUE(f.RdgtpOperacao[0]->isChecked());
        EXPECT_FALSE(f.RdgtpOperacao[0]->isEnabled());
        EXPECT_TRUE(f.CkbCancelado->isEnabled()) << "an available event may be cancelled";
        EXPECT_FALSE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
    });
}

TEST_F(Eventos, AnExclusionTakesTheEarlierReceiptAndRequiresIt)
{
    const int anterior = guardado(6, QStringLiteral(", nrRecibo"), QStringLiteral(", '1.2.0000000000000012345'"));
    ClientDataSet* ev = novo();
    mostra(anterior, [&](TFrmeSocial_Eventos& f) {
        EXPECT_FALSE(f.DBEdnrReciboRetif->isEnabled());
        EXPECT_FALSE(f.LbReciboObrig->isVisibleTo(&f));
        // A rectification ticked first, then the exclusion chosen.
        f.RdgtpOperacao[0]->click();
        f.CkbRetificacao->click();
        EXPECT_EQ(ev->FieldByName(QStringLiteral("indRetif"))->AsInteger(), 2);
        EXPECT_TRUE(f.DBMemoObs_Retificacao->isEnabled());
        f.RdgtpOperacao[3]->click();
        EXPECT_EQ(ev->FieldByName(QStringLiteral("tpOperacao"))->AsInteger(), 4);
        EXPECT_EQ(ev->FieldByName(QStringLiteral("indRetif"))->AsInteger(), 1);
        EXPECT_EQ(ev->FieldByName(QStringLiteral("nrReciboRetif"))->AsString(),
                  QStringLiteral("1.2.0000000000000012345"));
        EXPECT_FALSE(f.CkbRetificacao->isEnabled());
        EXPECT_FALSE(f.DBMemoObs_Retificacao->isEnabled());
        EXPECT_TRUE(f.DBEdnrReciboRetif->isEnabled());
        EXPECT_TRUE(f.LbReciboObrig->isVisibleTo(&f));
        EXPECT_EQ(f.LbnrReciboRetif->text(), QStringLiteral("Número Recibo a ser Excluído"));

        // The receipt is required now.
        ev->FieldByName(QStringLiteral("nrReciboRetif"))->Clear();
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Recibo Excluído")))
            << log.texts().join(u'|').toStdString();
    });
    // Cancelled: nothing stored beyond the earlier event.
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(kRegistro)), 1);
    EXPECT_FALSE(ev->IsEditing());
}

TEST_F(Eventos, AnUnchangedEventLeavesTheTagAtZeroAndStoresItsAdditionalRow)
{
    const int id = guardado(1);
    ClientDataSet* ev = abre(id);
    const int r = mostra(id, [&](TFrmeSocial_Eventos& f) {
        EXPECT_TRUE(f.Existente());
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(r, int(mrOk));
    EXPECT_EQ(ev->Tag(), 0) << "the opener copies nothing";
    EXPECT_EQ(linhas(QStringLiteral("eSocial_EventosAd"), QStringLiteral("ID_EveSocial = %1").arg(id)), 1);

    // Cancelled through the box: the question, then the stored Situacao 2 and
    // Tag 2.
    abre(id);
    mostra(id, [&](TFrmeSocial_Eventos& f) {
        f.CkbCancelado->click();
        log.clear();
        log.answer(mbYes);
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Confirma o cancelamento permanentemente")));
    });
    EXPECT_EQ(ev->Tag(), 2);
    EXPECT_EQ(campo(QStringLiteral("Situacao"), id), 2);
}

// The event and its additional row are one apply: the additional row
// refused (another workstation stored it first) leaves the event as it was;
// confirmed again once it may be, both are stored.
TEST_F(Eventos, AnEventAndItsAdditionalRowAreStoredTogetherOrNotAtAll)
{
    const int id = guardado(1);
    const auto observacao = [id] {
        return valorSql(QStringLiteral("SELECT COALESCE(Obs_Retificacao, '(vazia)') FROM eSocial_EventosAd"
                                       " WHERE ID_EveSocial = %1")
                            .arg(id))
            .toString();
    };
    abre(id);
    const int r = mostra(id, [&](TFrmeSocial_Eventos& f) {
        ASSERT_TRUE(f.CkbCancelado->isEnabled());
        f.CkbCancelado->click();
        sql(QStringLiteral("INSERT INTO eSocial_EventosAd (ID_EveSocial, Obs_Retificacao) VALUES (%1, 'Da outra estação')")
                .arg(id));
        log.clear();
        log.answer(mbYes); // "Confirma o cancelamento permanentemente deste evento? ..."
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible()) << "refused: the editor stays open";
        EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(campo(QStringLiteral("Situacao"), id), 1) << "not cancelled without its additional row";
        EXPECT_EQ(observacao(), QStringLiteral("Da outra estação"));

        sql(QStringLiteral("DELETE FROM eSocial_EventosAd WHERE ID_EveSocial = %1").arg(id));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(r, int(mrOk));
    EXPECT_EQ(campo(QStringLiteral("Situacao"), id), 2);
    EXPECT_EQ(observacao(), QStringLiteral("(vazia)"));
}

// A second workstation marked the event as a rectification of another
// receipt while the editor was open: the editor's own rectification, read
// before, is refused with the message of a row another user changed, and
// nothing of it is stored, its observation neither.
TEST_F(Eventos, AStaleSaveOfAnEventIsRefusedWithoutOverwritingAnotherWorkstationsChange)
{
    const int id = guardado(1);
    const QString daOutra = QStringLiteral("1.2.0000000000000099999");
    abre(id);
    const int r = mostra(
        id,
        [&](TFrmeSocial_Eventos& f) {
            remote::RemoteConnection outra;
            conecta(outra);
            remote::RemoteProviderConnection provedores(&outra, QStringLiteral("TDMCadastros"));
            ClientDataSet la;
            abreProvedor(la, &provedores, QStringLiteral("DspeSocial_Eventos"), {id, 0, 2230, kRegistro});
            la.Edit();
            la.FieldByName(QStringLiteral("indRetif"))->SetAsInteger(2);
            la.FieldByName(QStringLiteral("nrReciboRetif"))->SetAsString(daOutra);
            la.Post();
            ASSERT_EQ(aplicaComComando({&la}, QString()), QString());

            ASSERT_TRUE(f.CkbRetificacao->isEnabled());
            f.CkbRetificacao->click();
            ClientDataSet* ev = f.Evento();
            EXPECT_EQ(ev->FieldByName(QStringLiteral("nrReciboRetif"))->AsString(),
                      QStringLiteral("1.2.0000000000000012345"));
            ClientDataSet* ad = f.CdseSocial_EventosAd;
            if (!ad->IsEditing())
                ad->Edit();
            ad->FieldByName(QStringLiteral("Obs_Retificacao"))->SetAsString(QStringLiteral("Desta estação"));
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible()) << "refused: the editor stays open";
            EXPECT_TRUE(log.texts().join(u'|').contains(
                QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
                << log.texts().join(u'|').toStdString();
        },
        QStringLiteral("1.2.0000000000000012345"));
    EXPECT_NE(r, int(mrOk));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT nrReciboRetif FROM eSocial_Eventos WHERE ID_EveSocial = %1").arg(id))
                  .toString(),
              daOutra);
    EXPECT_EQ(campo(QStringLiteral("indRetif"), id), 2);
    EXPECT_EQ(linhas(QStringLiteral("eSocial_EventosAd"), QStringLiteral("ID_EveSocial = %1").arg(id)), 0)
        << "the observation goes with its event or not at all";
}

TEST_F(Eventos, ResendOnlyWhileTheStoredStatusIsTheOneShown)
{
    const int erro = guardado(5);
    abre(erro);
    int r = mostra(erro, [&](TFrmeSocial_Eventos& f) {
        EXPECT_TRUE(f.BtnReenviar->isEnabled());
        EXPECT_EQ(f.LbRetorno_XML->property("cor").toString(), QStringLiteral("red"));
        log.clear();
        log.answer(mbYes);
        f.BtnReenviar->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Deseja realmente reenviar este evento?")));
    });
    EXPECT_EQ(r, int(mrOk));
    EXPECT_EQ(campo(QStringLiteral("Status"), erro), 3);

    // The transmission component processed it while the editor was open.
    const int enviado = guardado(4, QStringLiteral(", ID_TabResposta"), QStringLiteral(", 201"));
    abre(enviado);
    mostra(enviado, [&](TFrmeSocial_Eventos& f) {
        ASSERT_TRUE(f.BtnReenviar->isEnabled());
        sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 6 WHERE ID_EveSocial = %1").arg(enviado));
        log.clear();
        f.BtnReenviar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.BtnReenviar->isEnabled());
        EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("O status do evento já foi alterado. Operação abortada."));
    });
    EXPECT_EQ(campo(QStringLiteral("Status"), enviado), 6);

    // The check reads the stored row of the event shown, by its id, whatever
    // the id box holds (here another event's, still awaiting the resend).
    const int outro = guardado(4, QStringLiteral(", ID_TabResposta"), QStringLiteral(", 201"));
    const int mudou = guardado(4, QStringLiteral(", ID_TabResposta"), QStringLiteral(", 201"));
    abre(mudou);
    mostra(mudou, [&](TFrmeSocial_Eventos& f) {
        ASSERT_TRUE(f.BtnReenviar->isEnabled());
        sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 6 WHERE ID_EveSocial = %1").arg(mudou));
        f.EdID_EveSocial->setText(QString::number(outro));
        log.clear();
        f.BtnReenviar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts().join(u'|'), QStringLiteral("O status do evento já foi alterado. Operação abortada."));
    });
    EXPECT_EQ(campo(QStringLiteral("Status"), mudou), 6);
    EXPECT_EQ(campo(QStringLiteral("Status"), outro), 4);

    // Sent without an answer entry, or processed: no resend.
    const int semResposta = guardado(4);
    abre(semResposta);
    mostra(semResposta, [&](TFrmeSocial_Eventos& f) { EXPECT_FALSE(f.BtnReenviar->isEnabled()); });
}

// What a client sends straight to the event provider, as any program could:
// only the changes the editor's rules allow are written.
TEST_F(Eventos, TheServerWritesOnlyTheStatusChangesTheRulesAllow)
{
    const auto poe = [](const char* campo, int valor) {
        return [campo, valor](ClientDataSet& c) {
            c.Edit();
            c.FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        };
    };
    const QString naoPermitida = QStringLiteral("Não é possível efetuar esta operação.");
    const struct {
        const char* caso;
        int status;
        int tabResposta;
        int situacao;
        std::function<void(ClientDataSet&)> muda;
        bool aceita;
        int statusFinal;
        int situacaoFinal;
    } casos[] = {
        {"cancel an available event", 1, 0, 1, poe("Situacao", 2), true, 1, 2},
        {"cancel an event being generated", 2, 0, 1, poe("Situacao", 2), false, 2, 1},
        {"take a cancellation back", 1, 0, 2, poe("Situacao", 1), false, 1, 2},
        {"resend a failed event", 5, 0, 1, poe("Status", 3), true, 3, 1},
        {"resend a sent event with an answer", 4, 201, 1, poe("Status", 3), true, 3, 1},
        {"resend a sent event without an answer", 4, 0, 1, poe("Status", 3), false, 4, 1},
        {"resend a processed event", 6, 201, 1, poe("Status", 3), false, 6, 1},
        {"mark an available event processed", 1, 0, 1, poe("Status", 6), false, 1, 1},
        {"resend and cancel at once",
         5, 0, 1,
         [](ClientDataSet& c) {
             c.Edit();
             c.FieldByName(QStringLiteral("Status"))->SetAsInteger(3);
             c.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(2);
         },
         false, 5, 1},
        {"delete an event", 1, 0, 1, [](ClientDataSet& c) { c.Delete(); }, false, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int id = guardado(c.status, QStringLiteral(", ID_TabResposta"), QStringLiteral(", %1").arg(c.tabResposta));
        sql(QStringLiteral("UPDATE eSocial_Eventos SET Situacao = %1 WHERE ID_EveSocial = %2").arg(c.situacao).arg(id));
        const QString recusa = envia(id, c.muda);
        if (c.aceita)
            EXPECT_EQ(recusa, QString());
        else
            EXPECT_TRUE(recusa.contains(naoPermitida)) << recusa.toStdString();
        EXPECT_EQ(campo(QStringLiteral("Status"), id), c.statusFinal);
        EXPECT_EQ(campo(QStringLiteral("Situacao"), id), c.situacaoFinal);
    }

    // A client still showing the status before the transmission component
    // took the event cannot cancel it.
    const int tomado = guardado(1);
    const QString recusa = envia(tomado, [&](ClientDataSet& c) {
        sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 2 WHERE ID_EveSocial = %1").arg(tomado));
        c.Edit();
        c.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(2);
    });
    EXPECT_TRUE(recusa.contains(QStringLiteral("O status do evento já foi alterado. Operação abortada.")))
        << recusa.toStdString();
    EXPECT_EQ(campo(QStringLiteral("Situacao"), tomado), 1);

    // A new row is available for sending, never anything else.
    const QString novoProcessado = envia(0, [&](ClientDataSet& c) {
        c.Append();
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_EveSocial"));
        c.FieldByName(QStringLiteral("ID_EveSocial"))->SetAsInteger(id);
        c.FieldByName(QStringLiteral("codEvento"))->SetAsInteger(2230);
        c.FieldByName(QStringLiteral("ID_Registro"))->SetAsInteger(kRegistro);
        c.FieldByName(QStringLiteral("tpOperacao"))->SetAsInteger(1);
        c.FieldByName(QStringLiteral("Status"))->SetAsInteger(6);
    });
    EXPECT_TRUE(novoProcessado.contains(naoPermitida)) << novoProcessado.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(kRegistro)), 11);
}

// Another workstation rewriting a stored event straight on the provider:
// the row keeps its operation, origin, source row and people whatever its
// status; the rectification mark and the receipt change only as the editor
// offers them, while the event is not processed.
TEST_F(Eventos, AStoredEventKeepsWhatWasSentAndWhereItCameFrom)
{
    const auto poe = [](const char* coluna, const QVariant& valor) {
        return [coluna, valor](ClientDataSet& c) {
            c.Edit();
            c.FieldByName(QString::fromLatin1(coluna))->SetValue(valor);
        };
    };
    const struct {
        const char* caso;
        int status;
        int operacao;
        const char* coluna;
        QVariant valor;
        bool aceita;
    } casos[] = {
        {"processed: its operation", 6, 1, "tpOperacao", 3, false},
        {"processed: its origin", 6, 1, "Orig_Registro", 1, false},
        {"processed: its source row", 6, 1, "ID_Registro", kRegistro + 1, false},
        {"processed: its second key", 6, 1, "ID_RegFilho", 5, false},
        {"processed: its employee", 6, 1, "ID_Funcionario", kFuncionario, false},
        {"processed: its client", 6, 1, "ID_Cliente", kCliente, false},
        {"processed: marked as a rectification", 6, 1, "indRetif", 2, false},
        {"processed: the receipt it rectifies", 6, 1, "nrReciboRetif", QStringLiteral("1.2.999"), false},
        {"processed exclusion: the receipt it excluded", 6, 4, "nrReciboRetif", QStringLiteral("1.2.999"), false},
        {"sent: its operation", 4, 1, "tpOperacao", 2, false},
        {"sent: its source row", 4, 1, "ID_Registro", kRegistro + 1, false},
        {"sent: marked as a rectification", 4, 1, "indRetif", 2, true},
        {"available: its employee", 1, 1, "ID_Funcionario", kFuncionario, false},
        {"available: the receipt it rectifies", 1, 1, "nrReciboRetif", QStringLiteral("1.2.999"), true},
        {"available exclusion: the receipt it excludes", 1, 4, "nrReciboRetif", QStringLiteral("1.2.999"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int id = guardado(c.status, QStringLiteral(", nrRecibo"), QStringLiteral(", '1.1.0000000000000000001'"));
        sql(QStringLiteral("UPDATE eSocial_Eventos SET tpOperacao = %1 WHERE ID_EveSocial = %2").arg(c.operacao).arg(id));
        const QString coluna = QString::fromLatin1(c.coluna);
        const auto gravado = [&] {
            return valorSql(QStringLiteral("SELECT COALESCE(%1::text, '-') FROM eSocial_Eventos WHERE ID_EveSocial = %2")
                                .arg(coluna)
                                .arg(id))
                .toString();
        };
        const QString antes = gravado();
        const QString recusa = envia(id, poe(c.coluna, c.valor));
        if (c.aceita) {
            EXPECT_EQ(recusa, QString());
            EXPECT_EQ(gravado(), c.valor.toString());
        } else {
            EXPECT_TRUE(recusa.contains(QStringLiteral("Um evento eSocial gravado guarda o que foi gerado e enviado")))
                << recusa.toStdString();
            EXPECT_EQ(gravado(), antes);
        }
    }
}

TEST_F(Eventos, TheStoredXmlIsSavedToTheTemporaryFolderAndOpened)
{
    const QByteArray xml = QByteArrayLiteral("<eSocial><evtAfastTemp Id=\"ID1\"/></eSocial>");
    sql(QStringLiteral("INSERT INTO eSocial_Lotes (ID_LoteEvento, protocoloEnvio, tpAmb, "
                       "AppGeracao, Evento_XML)"
                       " VALUES (%1, '1.2.202612.0000001', 2, 1, decode('%2', 'hex'))")
            .arg(kRegistro)
            .arg(QString::fromLatin1(xml.toHex())));
    const int id = guardado(4, QStringLiteral(", ID_LoteEvento, nrRecibo"),
                            QStringLiteral(", %1, '1.1.0000000000000000001'").arg(kRegistro));
    abre(id);
    const QString arquivo = QDir(QDir::tempPath()).filePath(QStringLiteral("Evento_XML%1.xml").arg(id));
    QFile::remove(arquivo);
    UrlRecorder desktop;
    mostra(id, [&](TFrmeSocial_Eventos& f) {
        EXPECT_TRUE(f.LbEvento_XML->isEnabled());
        EXPECT_FALSE(f.LbProtocolo_XML->isEnabled());
        EXPECT_FALSE(f.LbRetorno_XML->isEnabled());
        EXPECT_EQ(f.LbRetorno_XML->property("cor").toString(), QStringLiteral("blue"));
        EXPECT_EQ(f.EdprotocoloEnvio->text(), QStringLiteral("1.2.202612.0000001"));
        EXPECT_EQ(f.EdAmb_eSocial->text(), QStringLiteral("Produção Restrita"));
        f.pAbreXML(employees::xmlEvento);
        // A second click overwrites the file.
        f.pAbreXML(employees::xmlEvento);
        f.pAbreXML(employees::xmlRetorno); // empty: nothing
    });
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), xml);
    ASSERT_EQ(desktop.urls.size(), 2);
    EXPECT_EQ(desktop.urls[0].toLocalFile(), QDir::fromNativeSeparators(arquivo));
    f.remove();
}

// --- Employees: link rows and their codes
// -----------------------------------------

class Vinculos : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The link keeps its histories: they go first.
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kCliente + 50));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) "
                           "VALUES (%1, 'Cliente Vínculos', 1, 0)")
                .arg(kCliente));
        for (int i = 1; i <= 40; ++i)
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, "
                               "Status) VALUES (%1, 'Func %2', 1, 0)")
                    .arg(kCliente + i)
                    .arg(i));
    }
};

struct Conexao {
    QString driver, host, banco, usuario, senha, opcoes;
    int porta;
};

Conexao fConexao()
{
    const QSqlDatabase db = vemo::testing::TestServer::shared().database();
    return {db.driverName(), db.hostName(),       db.databaseName(), db.userName(),
            db.password(),   db.connectOptions(), db.port()};
}

// Inserts link rows without a code on a connection of its own, each in its
// own transaction, holding each one open for a moment before committing.
void insereVinculos(const Conexao& c, const QString& nome, int primeiro, int quantos, bool segura)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(c.driver, nome);
        db.setHostName(c.host);
        db.setPort(c.porta);
        db.setDatabaseName(c.banco);
        db.setUserName(c.usuario);
        db.setPassword(c.senha);
        db.setConnectOptions(c.opcoes);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (int i = 0; i < quantos; ++i) {
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, "
                                              "ID_Funcionario) VALUES (%1, %2)")
                                   .arg(kCliente)
                                   .arg(primeiro + i)))
                << q.lastError().text().toStdString();
            if (segura)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(q.exec(QStringLiteral("COMMIT"))) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST_F(Vinculos, TwoWorkstationsStoringEmployeesOfOneClientGetDistinctCodes)
{
    const Conexao c = fConexao();
    std::thread a([c] { insereVinculos(c, QStringLiteral("estacaoA"), kCliente + 1, 20, true); });
    std::thread b([c] { insereVinculos(c, QStringLiteral("estacaoB"), kCliente + 21, 20, false); });
    a.join();
    b.join();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(DISTINCT Cod_Funcionario) || "
                                      "'|' || min(Cod_Funcionario) || '|'"
                                      " || max(Cod_Funcionario) FROM "
                                      "Cli_Funcionarios WHERE ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("40|1|40"));
}

TEST_F(Vinculos, CodesFollowTheHighestAndTheServerDetailsTheLink)
{
    // A typed code is kept; the next one drawn follows the highest.
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, "
                       "ID_Funcionario, Cod_Funcionario) VALUES (%1, %2, 7)")
            .arg(kCliente)
            .arg(kCliente + 1));
    OutraEstacao estacao(QStringLiteral("TDMFuncionarios"));
    estacao.grava(QStringLiteral("DspCli_Funcionarios"),
                  {{"ID_Cliente", kCliente}, {"ID_Funcionario", kCliente + 2}, {"Nome_Funcionario", "Func 2"}});
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Funcionario FROM Cli_Funcionarios "
                                      "WHERE ID_Funcionario = %1")
                           .arg(kCliente + 2))
                  .toInt(),
              8);

    sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, "
                       "ID_Funcionario, Dta_Admissao, Matricula)"
                       " VALUES (%1, %2, %3, '2026-02-01', 'M-77')")
            .arg(kCliente)
            .arg(kCliente)
            .arg(kCliente + 2));
    ClientDataSet cds;
    pExecFuncionario(&cds, kCliente, kCliente + 2, 0);
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(texto(&cds, "Cod_Funcionario"), QStringLiteral("8"));
    EXPECT_EQ(texto(&cds, "Nome_Cliente"), QStringLiteral("Cliente Vínculos"));
    EXPECT_EQ(texto(&cds, "Matricula"), QStringLiteral("M-77"));
    pExecFuncionario(&cds, kCliente, kCliente + 2, 2);
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(texto(&cds, "Status"), QStringLiteral("0")) << "an open admission";
    EXPECT_EQ(texto(&cds, "ID_Admissao"), QString::number(kCliente));
    pExecFuncionario(&cds, kCliente, kCliente + 1, 2);
    EXPECT_EQ(cds.RecordCount(), 0) << "no admission, no status row";
}

// --- The quick registration (module 161)
// -------------------------------------------

const QString kCPF = QStringLiteral("52998224725");

class Basico : public Vinculos {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        employees::registraForms();
    }

    void SetUp() override
    {
        Vinculos::SetUp();
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPF));
        mainWindowState().LbPesquisarPor.Tag = kCliente;
        mainWindowState().LbPesquisarPor.Hint = QStringLiteral("Cliente Vínculos");
    }

    void TearDown() override
    {
        mainWindowState().LbPesquisarPor.Tag = 0;
        CadastrosServidor::TearDown();
    }

    // Include on a module: the pre-check gets the CPF, the form fn.
    template <class F>
    void incluiNo(qint16 modulo, const QString& cpf, const std::function<void(F&)>& fn)
    {
        comForm<F>(modulo, acIncluir, fn, log, [&](QDialog* d) {
            auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d);
            if (!pre)
                return int(mrCancel);
            pre->MaskEdNro_Docto->SetText(cpf);
            pre->BtnOk->click();
            return pre->result();
        });
    }

    void inclui(const QString& cpf, const std::function<void(TFrmCadFuncionarios_Basico&)>& fn)
    {
        incluiNo<TFrmCadFuncionarios_Basico>(161, cpf, fn);
    }

    static void preenche(TFrmCadFuncionarios_Basico& f, const QString& nome)
    {
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        f.CdsPess_Fisica->Edit();
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Dta_Nascimento"))
            ->SetAsDateTime(QDateTime(QDate(1990, 5, 6), {}));
    }

    int idDe(const QString& cpf)
    {
        return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(cpf)).toInt();
    }
};

TEST_F(Basico, AnEmployeeFromThePreCheckIsStoredConfirmedWithTheNextCode)
{
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, "
                       "ID_Funcionario, Cod_Funcionario) VALUES (%1, %2, 4)")
            .arg(kCliente)
            .arg(kCliente + 1));
    inclui(kCPF, [&](TFrmCadFuncionarios_Basico& f) {
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), kCPF);
        preenche(f, QStringLiteral("Maria Conceição"));
        EXPECT_FALSE(f.EdIdade->text().isEmpty());
        f.CdsFunc_Obs->Edit();
        f.CdsFunc_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Canhota"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_EQ(f.EdCod_Funcionario->text(), QStringLiteral("5")) << "the code the server gave";
    });
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Funcionario, Cliente, "
                                      "Status) FROM Pessoas WHERE ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|0|0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Dta_Nascimento, "
                                      "Sexo, Foto) FROM Pess_Fisica"
                                      " WHERE ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1990-05-06|0|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Obito, Tipo_Sanguineo) "
                                      "FROM Func_Ad WHERE ID_Funcionario = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Func_Obs WHERE ID_Funcionario = %1").arg(id)).toString(),
              QStringLiteral("Canhota"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, "
                                      "Cod_Funcionario, Nome_Funcionario, CPF,"
                                      " Dta_Nascimento, Cliente) FROM "
                                      "Cli_Funcionarios WHERE ID_Cliente = %1"
                                      " AND ID_Funcionario = %2")
                           .arg(kCliente)
                           .arg(id))
                  .toString(),
              QStringLiteral("0|5|Maria Conceição|%1|1990-05-06|1").arg(kCPF));
}

TEST_F(Basico, AClearedObservationOfAnExistingEmployeeDeletesItsRow)
{
    inclui(kCPF, [&](TFrmCadFuncionarios_Basico& f) {
        preenche(f, QStringLiteral("João Observado"));
        f.CdsFunc_Obs->Edit();
        f.CdsFunc_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Alérgico"));
        f.BtnOk->click();
    });
    const int id = idDe(kCPF);
    ASSERT_EQ(linhas(QStringLiteral("Func_Obs"), QStringLiteral("ID_Funcionario = %1").arg(id)), 1);

    pExecFuncionario(dm.CdsCli_Funcionarios, kCliente, id, 0);
    ASSERT_EQ(dm.CdsCli_Funcionarios->RecordCount(), 1);
    comForm<TFrmCadFuncionarios_Basico>(
        161, acEditar,
        [&](TFrmCadFuncionarios_Basico& f) {
            EXPECT_EQ(f.Modo(), 1);
            EXPECT_EQ(f.EdCod_Funcionario->text(), QStringLiteral("1"));
            EXPECT_EQ(f.DBMemoObs->toPlainText(), QStringLiteral("Alérgico"));
            f.CdsFunc_Obs->Edit();
            f.CdsFunc_Obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QString());
            log.clear();
            f.BtnOk->click();
            EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
        },
        log);
    EXPECT_EQ(linhas(QStringLiteral("Func_Obs"), QStringLiteral("ID_Funcionario = %1").arg(id)), 0);
}

// --- The employee record (module 160) ------------------------------------------------

class Registro : public Basico {
protected:
    static void SetUpTestSuite()
    {
        Basico::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        Basico::SetUp();
        // The installation requires the CPF; the client has eSocial.
        DataPacket cfg;
        cfg.fields = {FieldDef{"NroCPF_Obrig", FieldType::SmallInt}, FieldDef{"Pesq_CEP", FieldType::SmallInt}};
        cfg.rows = {{0, 1}};
        dm.CdsCfgConn->SetData(cfg);
        pCamposModulo(dm.CdsClientes);
        marcador(0);
    }

    void marcador(int m) { dm.CdsClientes->FindField(QStringLiteral("Funcionario"))->SetTag(m); }

    void inclui160(const QString& cpf, const std::function<void(TFrmCadFuncionarios&)>& fn)
    {
        incluiNo<TFrmCadFuncionarios>(160, cpf, fn);
    }

    void edita160(int id, const std::function<void(TFrmCadFuncionarios&)>& fn)
    {
        pExecFuncionario(dm.CdsCli_Funcionarios, kCliente, id, 0);
        ASSERT_EQ(dm.CdsCli_Funcionarios->RecordCount(), 1);
        comForm<TFrmCadFuncionarios>(160, acEditar, fn, log);
    }

    static void nascimento(TFrmCadFuncionarios& f, const QDate& d)
    {
        if (!f.CdsPess_Fisica->IsEditing())
            f.CdsPess_Fisica->Edit();
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Dta_Nascimento"))->SetAsDateTime(QDateTime(d, {}));
        f.DtpDta_Nascimento->setDate(d);
    }

    QString confirma(TFrmCadFuncionarios& f)
    {
        log.clear();
        f.BtnOk->click();
        return log.texts().join(u'|');
    }
};

TEST_F(Registro, ANewEmployeeNeedsNisAndAnAgeFrom14To90AndIsStoredAsPreRegistration)
{
    inclui160(kCPF, [&](TFrmCadFuncionarios& f) {
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_TRUE(f.LbNIT_Obrig->isVisibleTo(&f));
        EXPECT_TRUE(f.CkbPre_Cadastro->isChecked());
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana Aprendiz"));
        EXPECT_TRUE(confirma(f).contains(QStringLiteral("- NIS (PIS/NIT/PASEP)")));
        f.Cadastro()->FieldByName(QStringLiteral("CCM_NIT"))->SetAsString(QStringLiteral("12056412545"));
        EXPECT_EQ(confirma(f), QStringLiteral("É obrigatório o preenchimento da data de nascimento."));
        const QDate hoje = QDate::currentDate();
        nascimento(f, hoje.addYears(-13));
        EXPECT_EQ(confirma(f),
                  QStringLiteral("Não é permitido cadastrar funcionário menor de 14 (De 14 a 16 para jovem "
                                 "aprendiz) ou maior de 90 anos."));
        nascimento(f, hoje.addYears(-91));
        EXPECT_TRUE(confirma(f).startsWith(QStringLiteral("Não é permitido cadastrar funcionário menor de 14")));
        nascimento(f, hoje.addYears(-14));
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.EdCod_Funcionario->text(), QStringLiteral("1")) << "a client without employees starts at 1";
    });
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, Cod_Funcionario, Vinculo, Cobrar, Cliente, NIT)"
                                      " FROM Cli_Funcionarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                           .arg(kCliente)
                           .arg(id))
                  .toString(),
              QStringLiteral("1|1|0|0|1|12056412545"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Pais FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(id)).toInt(), 105);

    // Confirmed later: the box is cleared and saved, then stays locked.
    edita160(id, [&](TFrmCadFuncionarios& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_TRUE(f.DBEdNome->isReadOnly()) << "protected fields of an existing employee";
        EXPECT_TRUE(f.CkbPre_Cadastro->isChecked());
        EXPECT_TRUE(f.CkbPre_Cadastro->isEnabled());
        f.CkbPre_Cadastro->click();
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Cli_Funcionarios WHERE ID_Funcionario = %1").arg(id)).toInt(),
              0);
    // A stored birth date out of range is not checked again while unchanged.
    sql(QStringLiteral(
            "UPDATE Pess_Fisica SET Dta_Nascimento = CURRENT_DATE - interval '13 years' WHERE ID_Pessoa = %1")
            .arg(id));
    edita160(id, [&](TFrmCadFuncionarios& f) {
        EXPECT_FALSE(f.CkbPre_Cadastro->isEnabled());
        EXPECT_FALSE(f.CkbPre_Cadastro->isChecked());
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Fone1"))->SetAsString(QStringLiteral("1133334444"));
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
    });
}

TEST_F(Registro, TheAddressComesFromThePostalCodeATrainerNeedsCboAndBackgroundAndAForeignerNoBirthplace)
{
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    const QString nomeMunicipio =
        valorSql(QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = %1").arg(municipio)).toString();
    sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '99999003'"));
    sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                       " VALUES ('99999003', 'AV', 'Avenida do Funcionário', 'Centro', %1, 'Cidade Teste', 'SP')")
            .arg(municipio));
    const QString codigo = valorSql(QStringLiteral("SELECT Cod_CBO FROM CBO_Ocupacoes ORDER BY Cod_CBO LIMIT 1")).toString();
    const QString msgCBO = QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes");
    const QString msgFormacao = QStringLiteral("É obrigatório o preenchimento da formação do profissional responsável "
                                               "pelo treinamento e capacitação.");
    const auto abaVisivel = [](TFrmCadFuncionarios& f, QWidget* aba) {
        return f.PgcFuncionario->isTabVisible(f.PgcFuncionario->indexOf(aba));
    };

    inclui160(kCPF, [&](TFrmCadFuncionarios& f) {
        EXPECT_EQ(f.PgcFuncionario->tabText(0), QStringLiteral("Dados Pessoais"));
        EXPECT_EQ(f.PgcFuncionario->currentWidget(), f.TabShtDadosPessoais);
        EXPECT_FALSE(abaVisivel(f, f.TabShtFormacao));
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Instrutor Brasileiro"));
        ds->FieldByName(QStringLiteral("CCM_NIT"))->SetAsString(QStringLiteral("12056412545"));
        nascimento(f, QDate(1980, 3, 4));

        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999003"));
        emit f.DBEdCep->editingFinished();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Avenida do Funcionário"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("SP"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), municipio);

        ds->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("instrutor@b.co"));
        log.clear();
        emit f.DBEdEmail->editingFinished();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail inválido.")});
        ds->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("instrutor@empresa.com.br"));
        EXPECT_TRUE(f.LbEnviar->isEnabled());

        // The birthplace of a Brazilian.
        EXPECT_EQ(f.LbGrupoRG->text(), QStringLiteral("Registro Geral (RG)"));
        f.CdsFunc_Ad->Edit();
        f.CdsFunc_Ad->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(municipio);
        emit f.DBEdNat_Cod_Municipio->editingFinished();
        EXPECT_EQ(f.LbNome_Naturalidade->text(), nomeMunicipio);
        // "Pesquisar" of the birthplace writes its code and name, never the address's state;
        // the address's own "Pesquisar" writes the state too.
        {
            const QString ufAntes = ds->FieldByName(QStringLiteral("UF"))->AsString();
            f.CdsFunc_Ad->FieldByName(QStringLiteral("Cod_Municipio"))->Clear();
            ModalScope pesquisa([&](QDialog* d) { return fEscolhePesquisa(d, nomeMunicipio); });
            emit f.LbPesqNaturalidade->linkActivated(QStringLiteral("#"));
            const int escolhido = f.CdsFunc_Ad->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger();
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = %1").arg(escolhido))
                          .toString(),
                      nomeMunicipio);
            EXPECT_EQ(f.LbNome_Naturalidade->text(), nomeMunicipio);
            EXPECT_EQ(ds->FieldByName(QStringLiteral("UF"))->AsString(), ufAntes);
        }
        {
            ModalScope pesquisa([&](QDialog* d) { return fEscolhePesquisa(d, nomeMunicipio); });
            emit f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
            const int escolhido = ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger();
            EXPECT_EQ(ds->FieldByName(QStringLiteral("UF"))->AsString(),
                      valorSql(QStringLiteral("SELECT UF FROM Municipios WHERE Cod_Municipio = %1").arg(escolhido))
                          .toString());
            EXPECT_EQ(f.LbNome_Municipio->text(), nomeMunicipio);
        }

        // A training professional: the CBO, then the background, each on its tab.
        f.CkbindTreiCapProf->click();
        EXPECT_TRUE(abaVisivel(f, f.TabShtFormacao));
        EXPECT_EQ(confirma(f), msgCBO);
        EXPECT_EQ(f.PgcFuncionario->currentWidget(), f.TabShtFormacao);
        f.EdCod_CBO->SetText(codigo);
        emit f.EdCod_CBO->editingFinished();
        EXPECT_FALSE(f.CdsPess_Fisica->FieldByName(QStringLiteral("ID_CBO"))->IsNull());
        f.PgcFuncionario->setCurrentWidget(f.TabShtDadosPessoais);
        EXPECT_EQ(confirma(f), msgFormacao);
        EXPECT_EQ(f.PgcFuncionario->currentWidget(), f.TabShtFormacao);
        f.CdsPess_Obs->Edit();
        f.CdsPess_Obs->FieldByName(QStringLiteral("formProf"))->SetAsString(QStringLiteral("Técnico em Segurança"));
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
    });
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Endereco, F.indTreiCapProf, C.Cod_CBO, O.formProf,"
                                      " A.Cod_Municipio)"
                                      " FROM Pessoas P JOIN Pess_Fisica F ON F.ID_Pessoa = P.ID_Pessoa"
                                      " JOIN CBO_Ocupacoes C ON C.ID_CBO = F.ID_CBO"
                                      " JOIN Pess_Obs O ON O.ID_Pessoa = P.ID_Pessoa"
                                      " JOIN Func_Ad A ON A.ID_Funcionario = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("Avenida do Funcionário|0|%1|Técnico em Segurança|%2").arg(codigo).arg(municipio));

    // Another nationality: the foreigner's registration, no birthplace.
    const QString pais = valorSql(QStringLiteral("SELECT Descricao FROM Paises WHERE Cod_Pais <> 105"
                                                 " ORDER BY Descricao LIMIT 1"))
                             .toString();
    edita160(id, [&](TFrmCadFuncionarios& f) {
        EXPECT_TRUE(abaVisivel(f, f.TabShtFormacao));
        EXPECT_EQ(f.EdCod_CBO->Text(), codigo);
        EXPECT_EQ(f.LbNome_Naturalidade->text(), nomeMunicipio);
        f.CmbPais->showPopup();
        f.CmbPais->hidePopup();
        const int i = f.CmbPais->findText(pais);
        ASSERT_GE(i, 0);
        f.CmbPais->setCurrentIndex(i);
        emit f.CmbPais->activated(i);
        EXPECT_EQ(f.LbGrupoRG->text(), QStringLiteral("Registro Estrangeiro (RNE)"));
        EXPECT_TRUE(f.DBEdNat_Cod_Municipio->isReadOnly());
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', F.Cod_Pais <> 105, A.Cod_Municipio IS NULL)"
                                      " FROM Pess_Fisica F JOIN Func_Ad A ON A.ID_Funcionario = F.ID_Pessoa"
                                      " WHERE F.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("t|t"));
}

// As a user: the client record's "Funcionários" list, "Incluir", the
// pre-check with the CPF, the employee record of that client.
TEST_F(Registro, AnEmployeeRegisteredFromTheClientsListBelongsToThatClient)
{
    const QString kOutroCPF = QStringLiteral("11144477735");
    sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(kOutroCPF));
    sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, eSocial) VALUES (%1, 0)").arg(kCliente));
    mainWindowState().LbPesquisarPor = {};
    marcador(3); // left by an earlier partner's client: the client record sets 0
    ClientDataSet* clientes = dm.CdsClientes;
    clientes->Close();
    pSetDMModulo(24, QStringLiteral("P.ID_Pessoa = %1").arg(kCliente), QString());
    clientes->Open();
    ASSERT_EQ(clientes->RecordCount(), 1);
    comForm<TFrmCadClientes>(
        24, acEditar,
        [&](TFrmCadClientes& c) {
            auto* l = c.findChild<clients::TListasCliente*>();
            ASSERT_NE(l, nullptr);
            l->PgcListas->setCurrentWidget(l->Funcionarios.Pagina);
            bool gravado = false;
            QString cpf = kCPF, nome = QStringLiteral("Empregado da Lista"), nit = QStringLiteral("12056412545");
            ModalScope modal([&](QDialog* d) {
                if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
                    pre->MaskEdNro_Docto->SetText(cpf);
                    pre->BtnOk->click();
                    return pre->result();
                }
                auto* f = dynamic_cast<TFrmCadFuncionarios*>(d);
                if (!f)
                    return int(mrCancel);
                EXPECT_EQ(TFrmCadFuncionarios::IDCliente(), kCliente);
                EXPECT_EQ(TFrmCadFuncionarios::NomeCliente(), QStringLiteral("Cliente Vínculos"));
                EXPECT_TRUE(f->LbNIT_Obrig->isVisibleTo(f)) << "opened from the client record: marker 0";
                EXPECT_EQ(f->Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->AsString(), cpf);
                f->Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
                f->Cadastro()->FieldByName(QStringLiteral("CCM_NIT"))->SetAsString(nit);
                nascimento(*f, QDate(1985, 7, 8));
                EXPECT_EQ(confirma(*f), QString());
                gravado = !f->isVisible();
                return f->result();
            });
            l->Funcionarios.BtnIncluir->click();
            EXPECT_TRUE(gravado);
            EXPECT_EQ(mainWindowState().LbPesquisarPor.Tag, 0) << "the client context ends with the form";
            // The list shows the employee at once, the CPF through its mask.
            ClientDataSet* lista = dm.CdsCli_Funcionarios;
            ASSERT_TRUE(lista->Active());
            ASSERT_TRUE(lista->Locate(QStringLiteral("ID_Funcionario"), idDe(kCPF)));
            DBGrid* grade = l->Funcionarios.Grid;
            const int linha = grade->currentIndex().row();
            EXPECT_EQ(grade->model()->index(linha, grade->ColumnOf(QStringLiteral("Nome_Funcionario"))).data().toString(),
                      QStringLiteral("Empregado da Lista"));
            EXPECT_EQ(grade->model()->index(linha, grade->ColumnOf(QStringLiteral("CPF"))).data().toString(),
                      QStringLiteral("529.982.247-25"));
            EXPECT_EQ(l->Funcionarios.LbQtde->text(), QStringLiteral("%1 Registro(s)").arg(lista->RecordCount()));

            // After a search, a second employee joins the rows it showed.
            l->Funcionarios.CmbTipoPesquisa->setCurrentIndex(1);
            l->Funcionarios.EdTexto->setText(QStringLiteral("Empregado"));
            l->pPesquisa(l->Funcionarios);
            ASSERT_EQ(lista->RecordCount(), 1);
            cpf = kOutroCPF;
            nome = QStringLiteral("Outro Trabalhador");
            nit = QStringLiteral("17012345673");
            gravado = false;
            l->Funcionarios.BtnIncluir->click();
            ASSERT_TRUE(gravado);
            EXPECT_EQ(lista->FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger(), idDe(kOutroCPF))
                << "the list stands on the new employee";
            QStringList nomes;
            for (lista->First(); !lista->Eof(); lista->Next())
                nomes << lista->FieldByName(QStringLiteral("Nome_Funcionario"))->AsString();
            EXPECT_EQ(nomes, (QStringList{QStringLiteral("Empregado da Lista"), QStringLiteral("Outro Trabalhador")}));
            EXPECT_EQ(l->Funcionarios.LbQtde->text(), QStringLiteral("2 Registro(s)"));
            EXPECT_EQ(l->Funcionarios.EdTexto->text(), QStringLiteral("Empregado"));
            EXPECT_EQ(lista->ChangeCount(), 0);
        },
        log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('|', CF.Cod_Funcionario, CF.Nome_Funcionario, CF.CPF,"
                                      " CF.Cliente), ';' ORDER BY CF.Cod_Funcionario)"
                                      " FROM Cli_Funcionarios CF WHERE CF.ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("1|Empregado da Lista|%1|1;2|Outro Trabalhador|%2|1").arg(kCPF, kOutroCPF));
}

TEST_F(Registro, APartnersClientNeedsNeitherCpfNorNisAndHidesTheChildTabs)
{
    marcador(3);
    inclui160(QString(), [&](TFrmCadFuncionarios& f) {
        EXPECT_FALSE(f.LbNIT_Obrig->isVisibleTo(&f));
        EXPECT_FALSE(f.Cadastro()->FieldByName(QStringLiteral("Nro_Docto"))->Required());
        for (QWidget* aba : {f.TabShtAdmissoes, f.TabShtGuia_Enc, f.TabShtCAT, f.TabShtAfastamento})
            EXPECT_FALSE(f.PgcFuncionario->isTabVisible(f.PgcFuncionario->indexOf(aba)))
                << aba->objectName().toStdString();
        EXPECT_TRUE(f.PgcFuncionario->isTabVisible(f.PgcFuncionario->indexOf(f.TabShtAtendimentos)));
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Parceiro Sem CPF"));
        nascimento(f, QDate(1980, 1, 1));
        EXPECT_EQ(confirma(f), QString());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CF.Cliente, CF.Status) FROM Cli_Funcionarios CF"
                                      " JOIN Pessoas P ON P.ID_Pessoa = CF.ID_Funcionario"
                                      " WHERE CF.ID_Cliente = %1 AND P.Nome = 'Parceiro Sem CPF'")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("0|1"));
}

TEST_F(Registro, AnEmployeeOfThisClientFoundByThePreCheckOpensAsStoredAndAnOpenAdmissionIsNamed)
{
    inclui(kCPF, [&](TFrmCadFuncionarios_Basico& f) {
        preenche(f, QStringLiteral("Carlos Existente"));
        f.BtnOk->click();
    });
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula)"
                       " VALUES (%1, %2, %3, '2026-03-01', 'A-1')")
            .arg(kCliente + 7)
            .arg(kCliente)
            .arg(id));
    // The client's list is open, as in the client record.
    pExecFuncionario(dm.CdsCli_Funcionarios, kCliente, id, 0);
    inclui160(kCPF, [&](TFrmCadFuncionarios& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_FALSE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_TRUE(f.LbResumoOcupacao->text().contains(QStringLiteral("Matrícula: A-1")));
        EXPECT_EQ(f.CdsFunc_Admissoes->RecordCount(), 1);
        log.clear();
        f.BtnInFunc_Admissoes->click();
        EXPECT_EQ(log.texts().join(u'|'),
                  QStringLiteral("Existe um registro de admissão em aberto. %1").arg(kCliente + 7));
    });
}

} // namespace

namespace {

// A clerk given in the rights editor the employees with their admissions,
// and nothing of the clinic: the record opens without a refusal, the
// clinic's tabs hidden and their lists (attendances, referral slips) not
// read; the admissions' list is.
TEST_F(Registro, AnEmployeeRecordReadsOnlyTheListsOfTheTabsItShows)
{
    inclui(kCPF, [&](TFrmCadFuncionarios_Basico& f) {
        preenche(f, QStringLiteral("Carla Sem Clínica"));
        f.BtnOk->click();
    });
    const int id = idDe(kCPF);
    ASSERT_GT(id, 0);
    using C = config::CaixaAcesso;
    constexpr int kAuxiliar = 940091;
    entraComoUsuario(kAuxiliar, QStringLiteral("Auxiliar de RH"), 2, QStringLiteral("auxrh94"), QStringLiteral("4uxrh94"),
                     [this] {
                         direitosDoEditor(kAuxiliar, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 1);
                             marca(m, 1, 160, 0, {C::Consultar, C::Alterar});
                             marca(m, 1, 160, 1, {C::Consultar});
                         });
                     });
    log.clear();
    edita160(id, [&](TFrmCadFuncionarios& f) {
        const auto mostrada = [&f](QWidget* w) { return f.PgcFuncionario->isTabVisible(f.PgcFuncionario->indexOf(w)); };
        EXPECT_TRUE(mostrada(f.TabShtAdmissoes));
        EXPECT_TRUE(f.CdsFunc_Admissoes->Active());
        for (QWidget* aba : {f.TabShtAtendimentos, f.TabShtGuia_Enc})
            EXPECT_FALSE(mostrada(aba)) << aba->objectName().toStdString();
        EXPECT_FALSE(dm.CdsAtendimentos->Active());
        EXPECT_FALSE(dm.CdsGuia_Enc->Active());
    });
    EXPECT_EQ(log.texts(), QStringList());
}

} // namespace
