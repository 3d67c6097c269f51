// The attendance record's ASO release and dismissal buttons, and its eSocial
// tab: the attendance's S-2220 and S-2221 rows, made and kept through the
// eSocial event editor. Event rows are never deleted here.

#include "UAtend_LiberarASO.h"
#include "UAtendimentoRegras.h"
#include "UAtendimentos.h"

#include "core/UManutencao.h"
#include "core/UControlesCadastro.h"
#include "core/rules/UAtendASORegras.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vemo {

using namespace clinic;

// Connects the buttons and grids of the release and eSocial parts. It must run once per form,
// since a second run would connect the double-clicks again.
void TFrmAtendimentos::pMontaLiberacao()
{
    for (QPushButton* b : {BtnLiberarASO, BtnDesligarFunc})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { pLiberarASO(b); });

    // Field names and titles are paired by position, eleven of each, so a column is added or moved
    // in both lists. Both grids share them.
    const QStringList campos{QStringLiteral("Dsc_tpOperacao"), QStringLiteral("Dsc_Status"),
                             QStringLiteral("dtGeracao"),      QStringLiteral("Usu_Ger"),
                             QStringLiteral("Id"),             QStringLiteral("nrRecibo"),
                             QStringLiteral("nrReciboRetif"),  QStringLiteral("protocoloEnvio"),
                             QStringLiteral("Dta_Cad"),        QStringLiteral("Hora_Cad"),
                             QStringLiteral("ID_EveSocial")};
    const QStringList titulos{QStringLiteral("Operação"),
                              QStringLiteral("Status"),
                              QStringLiteral("Data Geração"),
                              QStringLiteral("Usuário Geração"),
                              QStringLiteral("Identificação Única do Evento"),
                              QStringLiteral("Número Recibo"),
                              QStringLiteral("Recibo Retificado"),
                              QStringLiteral("Protocolo de Envio"),
                              QStringLiteral("Cadastro"),
                              QStringLiteral("Hora"),
                              QStringLiteral("ID Interno")};
    for (const auto& [grade, incluir, editar, codigo] :
         {std::tuple{DBGridS2220, BtnInS2220, BtnEdS2220, 2220}, std::tuple{DBGridS2221, BtnInS2221, BtnEdS2221, 2221}}) {
        grade->SetColumns(campos, titulos);
        ConnectGuarded(incluir, &QPushButton::clicked, this, [this, codigo] { pEventoeSocial(codigo, true); });
        ConnectGuarded(editar, &QPushButton::clicked, this, [this, codigo] { pEventoeSocial(codigo, false); });
        QPushButton* ed = editar;
        // A double-click goes through the edit button, so it obeys the enabled state that
        // pHabBotoeseSocial gives that button.
        connect(grade, &QAbstractItemView::doubleClicked, this, [ed] {
            if (ed->isEnabled())
                ed->click();
        });
    }
}

// --- Release and dismissal -------------------------------------------------------------------------------

void TFrmAtendimentos::pLiberarASO(QPushButton* Botao)
{
    // The attendance is saved before anything else, so the checks and the dialog below work on the
    // stored record.
    pGravarAtendimento(nullptr);
    ClientDataSet* a = Atendimento();
    if (fInteiroCampo(a, "ID_Medico", 0) <= 0) {
        DBLkpCmbMedico->setFocus();
        MsgBoxAbort(fMsgSemMedicoExaminador());
    }
    // The exams as stored now: another workstation may have added or changed
    // one since the list was read.
    if (CdsAtend_Exames->Active())
        pReabreDataSet(CdsAtend_Exames);
    else
        pAbrirDetalhe(CdsAtend_Exames);
    // Only an attendance with status 0 goes through the release check, and it runs after the exams
    // were read again so that it sees the current list.
    const bool aberto = StatusMostrado() == 0;
    if (aberto)
        pVerificaLiberacaoASO(true);

    // The dialog lives on the stack and is lent this form's datasets and opinion field, so it
    // works on the same rows as the form. They must all be set before ShowModal.
    TFrmAtend_LiberarASO dialogo(this);
    dialogo.DsAtendimentos->SetDataSet(a);
    dialogo.DsAtend_Ad->SetDataSet(CdsAtend_Ad);
    dialogo.CdsAtend_Exames = CdsAtend_Exames;
    dialogo.EdDscParecer = EdDscParecer;
    // The mode comes from the button's caption, so changing that text can change what the button
    // does.
    const int modo = fModoLiberacao(Botao->text());
    if (modo == 0) {
        // In mode 0 the opinion list gives way to a plain field holding the same text, which is
        // the field the dialog received above.
        pAlertasCliente(fInteiroCampo(a, "ID_Cliente", 0), fInteiroCampo(a, "ID_Funcionario", 0), 2);
        DBLkpCmbParecer->setVisible(false);
        EdDscParecer->setText(DBLkpCmbParecer->currentText());
        EdDscParecer->setVisible(true);
    }
    // The examining doctor stays editable only while the attendance is open and its exam kind is
    // below 8; the dismissal button leaves the control as it was.
    if (Botao == BtnLiberarASO)
        DBLkpCmbMedico->setEnabled(aberto && fInteiroCampo(a, "Tipo_Exame", 0) < 8);
    SetTag(dialogo.DBRgpResultado, modo);
    // Set before the dialog opens, so the ASO tab is refreshed on OK, on cancel and when an
    // exception leaves the method.
    const auto atualiza = qScopeGuard([this] { pAtualizaAbaASO(); });
    if (ShowModal(&dialogo) == mrOk && modo == 1) {
        // Closed first so that pCarregaParecer reads the opinion again after the dialog's changes.
        CdsAtend_Parecer->Close();
        pCarregaParecer();
    }
}

// --- eSocial events --------------------------------------------------------------------------------------

void TFrmAtendimentos::pAbaeSocial()
{
    // Opens one dataset per event code for this attendance. A dataset already open keeps its rows,
    // but the buttons are set again in either case.
    const int id = fInteiroCampo(Atendimento(), "ID_Atendimento", 0);
    for (const auto& [ds, codigo] : {std::pair{DM1->CdseSocial_Eventos, 2220}, std::pair{CdseSocial_Eventos2, 2221}}) {
        if (ds->Active())
            continue;
        // The parameters must exist before ParamByName can fill them.
        if (ds->params().isEmpty())
            ds->FetchParams();
        ds->ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
        ds->ParamByName(QStringLiteral("ID_RegFilho")).value = 0;
        ds->ParamByName(QStringLiteral("codEvento")).value = codigo;
        // ID_Registro carries the attendance's id, the same link that pEventoeSocial writes into a
        // new event row.
        ds->ParamByName(QStringLiteral("ID_Registro")).value = id;
        ds->Open();
    }
    pHabBotoeseSocial();
}

void TFrmAtendimentos::pHabBotoeseSocial()
{
    const QString gera = fValorCampo(DM1->CdsCfgConn, "gerEveSocial").toString();
    const QString cliente = fValorCampo(DM1->CdsCli_Cfg, "eSocial").toString();
    const int status = fInteiroCampo(Atendimento(), "Status", 0);
    ClientDataSet* a = Atendimento();
    const QDateTime fim = fValorCampo(a, "Dta_FinAtend").toDateTime();
    for (const auto& [ds, incluir, editar, aviso, codigo] :
         {std::tuple{DM1->CdseSocial_Eventos, BtnInS2220, BtnEdS2220, LbAvisoS2220, 2220},
          std::tuple{CdseSocial_Eventos2, BtnInS2221, BtnEdS2221, LbAvisoS2221, 2221}}) {
        // IsEmpty is asked only of an open dataset; a closed one counts as having no rows.
        const BotoesEvento b = fBotoesEvento(gera, cliente, status, ds->Active(), ds->Active() && !ds->IsEmpty());
        incluir->setEnabled(b.incluir);
        editar->setEnabled(b.editar);
        // The attendance's current event, as listed.
        EventoAtendimento ev;
        const int atual = fInteiroCampo(a, codigo == 2220 ? "ID_EvS2220" : "ID_EvS2221", 0);
        if (ds->Active() && atual > 0) {
            // Asking for several fields gives a list when the row is found. Any result without
            // exactly five values leaves ev as it started, with no event marked as existing.
            const QVariant v = ds->Lookup(QStringLiteral("ID_EveSocial"), {atual},
                                          QStringLiteral("Situacao;Status;tpOperacao;Dta_Cad;Hora_Cad"));
            const QVariantList l = v.toList();
            if (l.size() == 5) {
                ev.existe = true;
                ev.situacao = l.at(0).toInt();
                ev.status = l.at(1).toInt();
                ev.operacao = l.at(2).toInt();
                // Date and time are stored in separate columns and joined here into one moment.
                ev.cadastro = QDateTime(l.at(3).toDate(), l.at(4).toTime());
            }
        }
        const QString texto = fAvisoEventoEnviado(codigo, status, fim, ev);
        aviso->setText(texto);
        aviso->setVisible(!texto.isEmpty());
    }
}

// Opens the event editor for a new or an existing S-2220 or S-2221, then ties the event to the
// attendance. The dataset's Tag carries the state: 0 at the start, 1 for an insert, and the
// attendance is written only if the editor closes with OK and the Tag is 1.
void TFrmAtendimentos::pEventoeSocial(int iCodEvento, bool bIncluir)
{
    const bool s2220 = iCodEvento == 2220;
    ClientDataSet* ev = s2220 ? DM1->CdseSocial_Eventos : CdseSocial_Eventos2;
    const char* coluna = s2220 ? "ID_EvS2220" : "ID_EvS2221";
    ev->SetTag(0);
    // Runs on every way out, after the editor declared below has been destroyed. Guard keeps an
    // error of the refresh inside, because an exception leaving a scope guard ends the program.
    const auto fim = qScopeGuard([this, ev] {
        ev->SetTag(0);
        Guard([this] { pHabBotoeseSocial(); });
    });
    std::unique_ptr<FormBase> editor = fCriaCadastro(QStringLiteral("TFrmeSocial_Eventos"), QStringLiteral("Eventos do eSocial"));
    ClientDataSet* a = Atendimento();
    if (bIncluir) {
        // The filter is removed so it cannot hide the row about to be added, and the controls are
        // held still while it changes.
        ev->DisableControls();
        ev->SetFiltered(false);
        ev->SetFilter(QString());
        ev->EnableControls();
        ev->SetTag(1);
        ev->Append();
        for (const char* campo : {"ID_Empresa", "ID_Cliente", "ID_Local", "ID_Funcionario"})
            ev->FieldByName(QString::fromLatin1(campo))->SetValue(fValorCampo(a, campo));
        ev->FieldByName(QStringLiteral("ID_Registro"))->SetValue(fValorCampo(a, "ID_Atendimento"));
        ev->FieldByName(QStringLiteral("codEvento"))->SetAsInteger(iCodEvento);
        // An S-2220 row records the kind of exam; an S-2221 row records 17, the toxicological exam
        // that fRecusaExclusaoExame also tests for.
        ev->FieldByName(QStringLiteral("ID_RegFilho"))->SetAsInteger(s2220 ? fInteiroCampo(a, "Tipo_Exame", 0) : 17);
    }
    // The label's Tag tells the editor which event the attendance points to now, 0 when there is
    // none.
    if (auto* lbID = editor->findChild<QLabel*>(QStringLiteral("LbID")))
        SetTag(lbID, fInteiroCampo(a, coluna, 0));
    if (!s2220) {
        // An S-2221 lives in the second dataset, so the editor's data source is pointed there; for
        // an S-2220 it keeps the one it was created with.
        if (auto* ds = editor->findChild<DataSource*>(QStringLiteral("DseSocial_Eventos")))
            ds->SetDataSet(CdseSocial_Eventos2);
    }
    if (ShowModal(editor.get()) != mrOk || ev->Tag() != 1)
        return;
    // The dataset may already be in edit mode, and Edit is called only when it is not.
    if (!a->IsEditing())
        a->Edit();
    a->FieldByName(QString::fromLatin1(coluna))->SetValue(fValorCampo(ev, "ID_EveSocial"));
    a->Post();
    // A count above zero means the server refused the row. Abort then ends the action, and the
    // scope guard still resets the Tag and the buttons.
    if (a->ApplyUpdates(0) > 0)
        Abort();
}

} // namespace vemo
