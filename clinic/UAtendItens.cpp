// The attendance record's item lists: exams ("Procedimentos"), risk factors,
// referral slips, diagnosed diseases and the prescription's medicines. Each
// include and delete is stored on the server as soon as it ends, row by row
// for the exams; they are not part of the record's save.

#include "UAtendItensRegras.h"
#include "UGuia_Enc.h"
#include "UAtend_Procedimentos.h"
#include "UAtend_Riscos.h"
#include "UAtendimentos.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UCoresRisco.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "riskmaps/UCadIncluirRiscos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/remote/ServerProxy.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <exception>

namespace vemo {

using namespace clinic;

namespace {

// Keys for the fPermissao calls. The referral slips have a module of their own, so their rights
// are asked apart from the attendance's.
constexpr qint16 kMenu = 4;
constexpr qint16 kModulo = 320;
constexpr qint16 kModuloGuias = 321;

// The attendances' server data module: the NTEP check of a disease.
class TDMAtendimentosClient : public remote::ServerProxy {
public:
    explicit TDMAtendimentosClient(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAtendimentos")) { }
    remote::WirePacket fCID_NTEPAtendimento(qint32 iID_Atendimento, const QString& sCod_CID10)
    {
        return call<remote::WirePacket>("fCID_NTEPAtendimento", iID_Atendimento, sCod_CID10);
    }
};

// Applies a list's pending rows; a row the server refuses is dropped from
// the list, so that no later apply sends it again.
void pAplicaItens(ClientDataSet* Cds)
{
    // ApplyUpdates returns the number of errors. Both ways of failing, a count above zero and an
    // exception, end with the pending changes cancelled and the caller interrupted. CancelUpdates
    // covers the whole list, so when several rows are pending, one refusal drops them all.
    try {
        if (Cds->ApplyUpdates(0) > 0) {
            Cds->CancelUpdates();
            Abort();
        }
    } catch (...) {
        // A row still in edit is left first, so that CancelUpdates works on a list with no open
        // edit.
        if (Cds->IsEditing())
            Cds->Cancel();
        Cds->CancelUpdates();
        throw;
    }
}

QString textoDe(const ClientDataSet* Cds, const char* sCampo)
{
    const QVariant v = fValorCampo(Cds, sCampo);
    return v.isNull() ? QString() : v.toString();
}

void pAtribui(ClientDataSet* Cds, const QString& sCampo, const QVariant& Valor)
{
    Cds->FieldByName(sCampo)->SetValue(Valor);
}

} // namespace

// Wires the item lists once: dataset events, columns, row colours and buttons. Call it a single
// time per form, because another call would connect the grids' double clicks again and one gesture
// would then run its action twice.
void TFrmAtendimentos::pMontaItens()
{
    // The item rows belong to the attendance; each list answers to the
    // module's edit right (once the attendance existed when shown) and to
    // its own resource.
    const auto guarda = [this](ClientDataSet* Cds, qint16 iRecurso) {
        // Fills the key of the owning attendance on insert, which is why the include handlers of
        // these four lists never set ID_Atendimento themselves.
        Cds->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Atendimento"))
                ->SetValue(Atendimento()->FieldByName(QStringLiteral("ID_Atendimento"))->Value());
        };
        // Two rights in sequence: the module's edit right when the form's tag is 1, then the
        // list's own resource for the operation at hand.
        const auto direito = [this, iRecurso](qint16 iOperacao) {
            if (Tag(this) == 1)
                fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
            fPermissao(kMenu, kModulo, iRecurso, nivRecurso, iOperacao, true, true);
        };
        // The rights hang on the dataset as well as on the buttons, so a change made through a
        // form that shares the dataset, such as TFrmAtend_Procedimentos, is asked about too.
        Cds->BeforeInsert = [direito](ClientDataSet&) { direito(opIncluir); };
        Cds->BeforeEdit = [direito](ClientDataSet&) { direito(opAlterar); };
        Cds->BeforeDelete = [direito](ClientDataSet&) { direito(opExcluir); };
    };
    guarda(CdsAtend_Riscos, 3);
    guarda(CdsAtend_Exames, 4);
    guarda(CdsAtend_DoencasDiag, 9);
    guarda(CdsAtend_Medicamentos, 12);
    // The slips get no AfterInsert here: BtnInGuiasClick fills ID_Atendimento itself, along with
    // the other keys it copies.
    CdsGuia_EncAtend->BeforeInsert = [](ClientDataSet&) {
        fPermissao(kMenu, kModuloGuias, 0, nivModulo, opIncluir, true, true);
    };
    CdsGuia_EncAtend->BeforeEdit = [](ClientDataSet& d) {
        // An edit asks for the right only while the dataset's tag is above zero; with tag 0 the
        // row enters edit without a question.
        if (d.Tag() > 0)
            fPermissao(kMenu, kModuloGuias, 0, nivModulo, opAlterar, true, true);
    };
    CdsGuia_EncAtend->BeforeDelete = [](ClientDataSet&) {
        fPermissao(kMenu, kModuloGuias, 0, nivModulo, opExcluir, true, true);
    };

    // The exam's insert command rides on its apply.
    CdsAtend_Exames->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
        // BtnInExamesClick leaves the command in this hint just before it applies and clears it
        // afterwards. Other applies of the exam list, such as a deletion, therefore don't carry
        // the command of an earlier insert.
        ownerData = QVariant(mainWindowState().CpgModulos.Hint);
    };

    // Rows are deleted by selection.
    for (DBGrid* g : {GridRiscos, GridExames, GridGuias, GridDoencas, GridMedicamentos})
        g->SetMultiSelect(true);

    // The lists' columns; coded columns read as their texts.
    const auto colunas = [](DBGrid* Grade, std::initializer_list<std::pair<const char*, const char*>> cs,
                            std::initializer_list<std::pair<const char*, QStringList>> textos) {
        QStringList nomes, titulos;
        for (const auto& [nome, titulo] : cs) {
            nomes << QString::fromLatin1(nome);
            titulos << QString::fromUtf8(titulo);
        }
        Grade->SetColumns(nomes, titulos);
        for (const auto& [nome, itens] : textos)
            Grade->SetColumnPickList(QString::fromLatin1(nome), itens);
    };
    colunas(GridExames,
            {{"ID_Exame", "ID"}, {"DscExame", "Descrição"}, {"procRealizado", "Cód. Procedimento"},
             {"Dta_Exame", "Data Realização"}, {"Resultado", "Resultado"}, {"Status", "Tipo"},
             {"Pgto", "Pagamento"}, {"Cobrado", "Cobrado"}, {"Vlr_Exame", "Valor"}},
            {{"Resultado", fItensResultadoExame()}, {"Status", fItensStatusExame()}, {"Pgto", fItensPgtoExame()},
             {"Cobrado", fItensSimNao()}});
    colunas(GridRiscos,
            {{"Dsc_Risco", "Grupo de Risco"}, {"codFatRisA", "Código"}, {"Dsc_Agente", "Agente"},
             {"ASO", "Exibir no ASO"}},
            {{"ASO", fItensSimNao()}});
    colunas(GridGuias,
            {{"ID_GuiaEnc", "Número"}, {"Dta_Cad", "Cadastro"}, {"Status", "Situação"}, {"Dta_Conclusao", "Conclusão"}},
            {{"Status", fItensStatusGuia()}});
    colunas(GridDoencas, {{"Cod_CID10", "Código"}, {"DscDoenca", "Descrição"}, {"Nexo", "Nexo"}},
            {{"Nexo", fItensSimNao()}});
    colunas(GridMedicamentos, {{"ID_Medicamento", "ID"}, {"DscMedicamento", "Descrição"}}, {});

    // Exams of an "Aproveitamento" on money green; risks in their group's colour.
    GridExames->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        // The grid may ask for a colour while the list is closed or has no Status column; both
        // cases give an empty value, which leaves the default colour.
        const Field* f = CdsAtend_Exames->Active() ? CdsAtend_Exames->FindField(QStringLiteral("Status")) : nullptr;
        if (papel != Qt::BackgroundRole || !f)
            return {};
        const std::optional<QColor> cor = fCorFundoExame(CdsAtend_Exames->valueAt(linha, f->Index()));
        return cor ? QVariant(*cor) : QVariant();
    });
    // Here the text is coloured and not the background. A missing column reads as an invalid
    // value, which becomes an empty string or 0 before fCorGrupoRisco sees it.
    GridRiscos->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsAtend_Riscos->Active())
            return {};
        const auto valor = [&](const char* nome) {
            const Field* campo = CdsAtend_Riscos->FindField(QString::fromLatin1(nome));
            return campo ? CdsAtend_Riscos->valueAt(linha, campo->Index()) : QVariant();
        };
        const std::optional<TColor> cor = fCorGrupoRisco(valor("CorRisco").toString(), valor("Tipo_Risco").toInt());
        return cor ? QVariant(TColorToQColor(*cor)) : QVariant();
    });

    // Wraps a handler so that the buttons are set again however it ends. The scope guard also runs
    // when the handler leaves by Abort or another exception, after which the lists may have
    // changed in part.
    const auto acao = [this](QPushButton* b, auto f) {
        ConnectGuarded(b, &QPushButton::clicked, this, [this, f] {
            const auto fim = qScopeGuard([this] { pHabBotoesItens(); });
            (this->*f)();
        });
    };
    acao(BtnInExames, &TFrmAtendimentos::BtnInExamesClick);
    acao(BtnExExames, &TFrmAtendimentos::BtnExExamesClick);
    acao(BtnEdExames, &TFrmAtendimentos::BtnEdExamesClick);
    // A double click skips the button, so its enabled state is tested here; otherwise the gesture
    // would open the form where the button is not available.
    connect(GridExames, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            const auto fim = qScopeGuard([this] { pHabBotoesItens(); });
            if (BtnEdExames->isEnabled())
                BtnEdExamesClick();
        });
    });
    acao(BtnInRiscos, &TFrmAtendimentos::BtnInRiscosClick);
    acao(BtnEdRiscos, &TFrmAtendimentos::BtnEdRiscosClick);
    connect(GridRiscos, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (BtnEdRiscos->isEnabled())
                BtnEdRiscosClick();
        });
    });
    acao(BtnInDoencas, &TFrmAtendimentos::BtnInDoencasClick);
    acao(BtnInMedicamentos, &TFrmAtendimentos::BtnInMedicamentosClick);
    // The referral slips ask nothing about the record.
    acao(BtnInGuias, &TFrmAtendimentos::BtnInGuiasClick);
    acao(BtnEdGuias, &TFrmAtendimentos::BtnEdGuiasClick);
    connect(GridGuias, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            const auto fim = qScopeGuard([this] { pHabBotoesItens(); });
            if (BtnEdGuias->isEnabled())
                BtnEdGuiasClick();
        });
    });
    // Slips are deleted without saving the attendance first and without asking for its edit right;
    // only the right of the slips' own module counts.
    ConnectGuarded(BtnExGuias, &QPushButton::clicked, this, [this] {
        const auto fim = qScopeGuard([this] { pHabBotoesItens(); });
        if (!CdsGuia_EncAtend->Active() || CdsGuia_EncAtend->IsEmpty())
            return;
        fPermissao(kMenu, kModuloGuias, 0, nivModulo, opExcluir, true, true);
        pExcluiSelecionados(CdsGuia_EncAtend, GridGuias, true);
    });
    // Shared by risks, diseases and medicines. Exams have a handler of their own, because each of
    // their rows can be refused for a reason. The save comes first, and the rights are asked only
    // once there is something to delete.
    const auto exclusao = [this](QPushButton* b, ClientDataSet* cds, DBGrid* grade, qint16 recurso) {
        ConnectGuarded(b, &QPushButton::clicked, this, [this, cds, grade, recurso] {
            const auto fim = qScopeGuard([this] { pHabBotoesItens(); });
            pSalvaAntesItem();
            if (!cds->Active() || cds->IsEmpty())
                return;
            if (Tag(this) == 1)
                fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
            fPermissao(kMenu, kModulo, recurso, nivRecurso, opExcluir, true, true);
            pExcluiSelecionados(cds, grade, true);
        });
    };
    exclusao(BtnExRiscos, CdsAtend_Riscos, GridRiscos, 3);
    exclusao(BtnExDoencas, CdsAtend_DoencasDiag, GridDoencas, 9);
    exclusao(BtnExMedicamentos, CdsAtend_Medicamentos, GridMedicamentos, 12);
}

// Including and deleting need an attendance with status 0, while editing needs only rows. With
// another status and three exams listed, the edit button is enabled and the other two are not. A
// closed list counts as having no rows.
void TFrmAtendimentos::pHabBotoesItens()
{
    const bool aberto = StatusMostrado() == 0;
    const auto lista = [aberto](QPushButton* incluir, QPushButton* editar, QPushButton* excluir, ClientDataSet* ds) {
        const bool linhas = ds->Active() && !ds->IsEmpty();
        incluir->setEnabled(aberto);
        if (editar)
            editar->setEnabled(linhas);
        excluir->setEnabled(incluir->isEnabled() && linhas);
    };
    lista(BtnInRiscos, BtnEdRiscos, BtnExRiscos, CdsAtend_Riscos);
    lista(BtnInExames, BtnEdExames, BtnExExames, CdsAtend_Exames);
    lista(BtnInGuias, BtnEdGuias, BtnExGuias, CdsGuia_EncAtend);
    lista(BtnInDoencas, nullptr, BtnExDoencas, CdsAtend_DoencasDiag);
    lista(BtnInMedicamentos, nullptr, BtnExMedicamentos, CdsAtend_Medicamentos);
}

// An item acts on the stored attendance: a row being changed is saved first.
void TFrmAtendimentos::pSalvaAntesItem()
{
    // With nothing in edit there is nothing to save and no question is asked. Answering no aborts
    // the calling handler, so code after this call can rely on the record having gone through its
    // save.
    if (!Atendimento()->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pGravarAtendimento(nullptr);
}

// --- Exams ---------------------------------------------------------------------------------------------------

void TFrmAtendimentos::BtnInExamesClick()
{
    // Adds the exams chosen in the product search, one row and one server apply at a time. The
    // save comes first because the rows and their commands take the attendance's stored keys.
    pSalvaAntesItem();
    if (Tag(this) == 1)
        fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    fPermissao(kMenu, kModulo, 4, nivRecurso, opIncluir, true, true);
    ClientDataSet* a = Atendimento();
    ClientDataSet* produtos = DM1->CdsProdutos;
    // The search shows the procedure code, not the product code nor the
    // values; the client's price table (1 without one) goes with it.
    pCamposModulo(produtos);
    // Remembers each field's earlier visibility, not just that it was hidden, since DM1's dataset
    // is shared and a field may have been invisible already.
    QList<std::pair<Field*, bool>> ocultos;
    for (const char* nome : {"Cod_Produto", "Vlr_Venda", "Vlr_Custo"}) {
        if (Field* f = produtos->FindField(QString::fromLatin1(nome))) {
            ocultos.append({f, f->Visible()});
            f->SetVisible(false);
        }
    }
    // The price table travels in the tag of CdsEmpConn: table 7 sets 7, while 0, a negative or a
    // missing value sets 1. The former tag is kept so it can be put back.
    const int tabela = fInteiroCampo(DM1->CdsCli_Cfg, "ID_TabPreco", 0);
    const int tabelaAntes = DM1->CdsEmpConn->Tag();
    DM1->CdsEmpConn->SetTag(tabela > 0 ? tabela : 1);
    // Set up before the search, so a cancelled search restores the shared fields and tag too. It
    // also closes CdsTmp, which holds the chosen rows, so those are readable only until this
    // handler ends.
    const auto restaura = qScopeGuard([ocultos, tabelaAntes, produtos] {
        for (const auto& [f, visivel] : ocultos)
            f->SetVisible(visivel);
        DM1->CdsEmpConn->SetTag(tabelaAntes);
        produtos->Close();
        DM1->CdsTmp->Close();
    });
    if (fPesquisar(4, produtos, FiltroPesquisa{QStringLiteral("ExamesPCMSO")}, QStringLiteral("Descrição"),
                   QStringLiteral("Procedimentos Diagnósticos"), fManutencaoCadGeral(), 1, 0)
        != mrOk)
        Abort();

    OrigemExame o;
    o.tipoExame = fInteiroCampo(a, "Tipo_Exame", 0);
    o.doBalcao = Tag(DsAtendimentos) == 1;
    o.atendimento = fInteiroCampo(a, "Atendimento", 0);
    o.instalacao = DM1->SQLConnQRTN->Tag();
    o.eSocialCliente = textoDe(DM1->CdsCli_Cfg, "eSocial");
    // Worked out once from the attendance and the client, then applied to each exam added in this
    // round.
    const auto padroes = fPadroesExame(o);

    ClientDataSet* exames = CdsAtend_Exames;
    pAbrirDetalhe(exames);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    QVariant ultimo;
    // Each exam is stored before the next is added. If one fails, the exception ends the loop:
    // exams already applied stay on the server, the failing row is dropped and the remaining
    // choices are not tried.
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant produto = fValorCampo(escolhidos, "ID_Produto");
        // Rows already appended count as well. Choosing 10, 12 and 10 again with 12 on the list
        // adds a single row for 10.
        if (produto.isNull() || exames->Locate(QStringLiteral("ID_Exame"), produto))
            continue;
        exames->Append();
        pAtribui(exames, QStringLiteral("ID_Exame"), produto);
        pAtribui(exames, QStringLiteral("DscExame"), fValorCampo(escolhidos, "Descricao"));
        // The defaults go in first, so a catalogue value written below replaces a default for the
        // same column.
        for (const auto& [campo, valor] : padroes)
            pAtribui(exames, campo, valor);
        // The catalogue's values, when its search brings them.
        for (const auto& [de, para] : {std::pair{"Vlr_Venda", "Vlr_Exame"}, std::pair{"Vlr_Custo", "Vlr_Custo"}}) {
            if (escolhidos->FindField(QString::fromLatin1(de)))
                pAtribui(exames, QString::fromLatin1(para), fValorCampo(escolhidos, de));
        }
        pAtribui(exames, QStringLiteral("ID_Usu_Cad"), fIDUsuarioLogado());
        exames->Post();

        // Built after the Post: the care unit's type and number come from the exam row just
        // filled, and the remaining keys come from the attendance.
        ComandoExame c;
        c.app = fValorCampo(a, "App");
        c.idEmpresa = fValorCampo(a, "ID_Empresa");
        c.tipoUnidAtend = fValorCampo(exames, "Tipo_UnidAtend");
        c.idUnidAtend = fValorCampo(exames, "ID_UnidAtend");
        c.idPrestadora = fValorCampo(a, "ID_Prestadora");
        c.idCliente = fValorCampo(a, "ID_Cliente");
        c.idLocal = fValorCampo(a, "ID_Local");
        c.idAtendimento = fValorCampo(a, "ID_Atendimento");
        c.idFuncionario = fValorCampo(a, "ID_Funcionario");
        c.tipoExame = fValorCampo(a, "Tipo_Exame");
        c.origRegistro = fValorCampo(a, "Orig_Registro");
        c.atendimento = fValorCampo(a, "Atendimento");
        c.idExame = produto;
        mainWindowState().CpgModulos.Hint = fComandoExame(c);
        // Runs at the end of each pass, even when the apply throws, so the command cannot ride on
        // a later apply.
        const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
        pAplicaItens(exames);
        ultimo = produto;
    }
    // Stays null when each choice was skipped, and the list then needs no second reading.
    if (ultimo.isNull())
        return;
    pReabreDataSet(exames);
    exames->Locate(QStringLiteral("ID_Exame"), ultimo);
}

// Deletes the selected exams row by row. A row that is refused or fails does not stop the others;
// the outcome is reported once the loop is over.
void TFrmAtendimentos::BtnExExamesClick()
{
    pSalvaAntesItem();
    ClientDataSet* exames = CdsAtend_Exames;
    if (!exames->Active() || exames->IsEmpty())
        return;
    if (Tag(this) == 1)
        fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    fPermissao(kMenu, kModulo, 4, nivRecurso, opExcluir, true, true);
    // The bookmarks are collected before the first deletion, because deleting moves the current
    // row. BookmarkValid in the loop passes over any that no longer point to a row.
    const QList<Bookmark> linhas = fLinhasExcluidas(exames, GridExames);
    if (!Confirma(fPerguntaExclusao(GridExames->SelectedCount())))
        Abort();
    const int evento = fInteiroCampo(Atendimento(), "ID_EvS2221", 0);
    RecusaExame recusa = reNenhuma;
    std::exception_ptr erro;
    {
        // The inner block ends before any message is shown, so the grid is live again and its
        // selection cleared by the time the user reads the result.
        exames->DisableControls();
        const auto fim = qScopeGuard([&] {
            GridExames->ClearSelection();
            exames->EnableControls();
        });
        for (Bookmark b : linhas) {
            if (!exames->BookmarkValid(b))
                continue;
            exames->GotoBookmark(b);
            // The answer depends on the row's Cobrado and ID_Exame and on the attendance's event
            // number, read once above. If several rows are refused, the last reason is the one
            // shown.
            const RecusaExame r =
                fRecusaExclusaoExame(fValorCampo(exames, "Cobrado"), fInteiroCampo(exames, "ID_Exame", 0), evento);
            if (r != reNenhuma) {
                recusa = r;
                continue;
            }
            // pAplicaItens has already cancelled the failed deletion, so the loop can go on with
            // the next row. Only the first error is kept for later.
            try {
                exames->Delete();
                pAplicaItens(exames);
            } catch (...) {
                if (!erro)
                    erro = std::current_exception();
            }
        }
    }
    // Without an error the refusal message ends the handler. With one, the message must return so
    // that the error can follow. With three rows, the first refused, the second failing and the
    // third deleted, the user gets the first's message and then the second's error.
    if (recusa != reNenhuma) {
        if (!erro)
            MsgBoxAbort(fMsgRecusaExame(recusa));
        MsgBox(fMsgRecusaExame(recusa));
    }
    if (erro)
        std::rethrow_exception(erro);
}

// The exam's procedure form on the list's row (origin 0); the list shows
// what it stored.
void TFrmAtendimentos::BtnEdExamesClick()
{
    pSalvaAntesItem();
    ClientDataSet* exames = CdsAtend_Exames;
    if (!exames->Active() || exames->IsEmpty())
        return;
    // Noted before the form opens, since reading the list again loses the current row.
    const QVariant exame = fValorCampo(exames, "ID_Exame");
    {
        // The form works directly on this list and this attendance, not on copies. The block
        // destroys it before the list is reopened, so it is no longer attached to the dataset at
        // that moment.
        TFrmAtend_Procedimentos procedimento(this);
        SetTag(procedimento.DsAtend_Exames, 0);
        SetTag(procedimento.DsAtendimentos, Tag(DsAtendimentos));
        procedimento.DsAtend_Exames->SetDataSet(exames);
        procedimento.DsAtendimentos->SetDataSet(Atendimento());
        if (ShowModal(&procedimento) != mrOk)
            return;
    }
    // The server completes a stored exam (its procedure code): the list is
    // read again on the same exam.
    pReabreDataSet(exames);
    exames->Locate(QStringLiteral("ID_Exame"), exame);
}

// --- Referral slips ------------------------------------------------------------------------------------------

void TFrmAtendimentos::BtnInGuiasClick()
{
    // Creates a slip from the attendance's keys, stores it and opens its form. It does not call
    // pSalvaAntesItem, so the values come from the record as it stands on screen, saved or not.
    ClientDataSet* a = Atendimento();
    ClientDataSet* guias = CdsGuia_EncAtend;
    pAbrirDetalhe(guias);
    // Turns null, zero and negative numbers into null, so an ID_MapRisco of 0 is written as no map
    // at all.
    const auto positivo = [a](const char* sCampo) {
        const QVariant v = fValorCampo(a, sCampo);
        return !v.isNull() && v.toInt() > 0 ? v : QVariant();
    };
    guias->Append();
    // A failure while filling, such as in the request for the new number, cancels the half-filled
    // row. The apply stays outside the block because pAplicaItens does its own undoing.
    try {
        for (const char* c : {"ID_Cliente", "ID_Funcionario", "ID_Atendimento"})
            pAtribui(guias, QString::fromLatin1(c), fValorCampo(a, c));
        pAtribui(guias, QStringLiteral("ID_GuiaEnc"), fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_GuiaEnc")));
        pAtribui(guias, QStringLiteral("ID_MapRisco"), positivo("ID_MapRisco"));
        // Admission and occupation go together: without a positive ID_Admissao neither is written,
        // even if the attendance has an occupation.
        if (!positivo("ID_Admissao").isNull()) {
            pAtribui(guias, QStringLiteral("ID_Admissao"), fValorCampo(a, "ID_Admissao"));
            pAtribui(guias, QStringLiteral("ID_Ocupacao"), fValorCampo(a, "ID_Ocupacao"));
        }
        for (const char* c : {"ID_Local", "ID_Lotacao", "ID_Cargo", "Tipo_Exame"})
            pAtribui(guias, QString::fromLatin1(c), fValorCampo(a, c));
        pAtribui(guias, QStringLiteral("Orig_Registro"), 1);
        pAtribui(guias, QStringLiteral("Status"), 0);
        pAtribui(guias, QStringLiteral("Dta_Cad"), fDtaDBServer().date());
        pAtribui(guias, QStringLiteral("ID_Usu_Cad"), fIDUsuarioLogado());
        guias->Post();
    } catch (...) {
        guias->Cancel();
        throw;
    }
    // The row is stored before the form opens, so the form starts on a slip the server already
    // has.
    pAplicaItens(guias);
    pEditaGuia(true);
}

void TFrmAtendimentos::BtnEdGuiasClick()
{
    pEditaGuia(false);
}

// Shows the current row of the slips' dataset, which the form shares. The names are copied from
// this form's edits as plain text and don't follow later changes there.
void TFrmAtendimentos::pEditaGuia(bool bNova)
{
    if (!CdsGuia_EncAtend->Active() || CdsGuia_EncAtend->IsEmpty())
        return;
    TFrmGuia_Enc guia(this);
    if (bNova)
        guia.pMarcaNova();
    guia.DsGuia_Enc->SetDataSet(CdsGuia_EncAtend);
    guia.EdNome_Empresa->setText(EdNome_Empresa->text());
    guia.EdNome_Funcionario->setText(EdNome_Funcionario->text());
    guia.EdNome_Local->setText(EdNome_Local->text());
    guia.EdDsc_Lotacao->setText(EdDsc_Lotacao->text());
    guia.EdDsc_Cargo->setText(EdDsc_Cargo->text());
    ShowModal(&guia);
}

// --- Risks ---------------------------------------------------------------------------------------------------

void TFrmAtendimentos::BtnInRiscosClick()
{
    // Includes the risks picked in the selection form. Unlike the exams, the rows are posted
    // together and applied once at the end, so a refusal by the server drops the whole batch.
    pSalvaAntesItem();
    if (Tag(this) == 1)
        fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    fPermissao(kMenu, kModulo, 3, nivRecurso, opIncluir, true, true);
    TFrmCadIncluirRiscos seletor(this);
    SetTag(&seletor, 0);
    SetHint(seletor.LbRiscos, QStringLiteral("no Atendimento ") + LbID_Atendimento->text());
    if (ShowModal(&seletor) != mrOk)
        return;
    CursorEspera espera;
    ClientDataSet* sel = seletor.CdsRis_Selecionados;
    ClientDataSet* riscos = CdsAtend_Riscos;
    pAbrirDetalhe(riscos);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const QVariant agente = fValorCampo(sel, "ID_Agente");
        // The agent identifies a risk here: two agents of one risk group give two rows, while the
        // same agent is not listed twice.
        if (riscos->Locate(QStringLiteral("ID_Agente"), agente))
            continue;
        riscos->Append();
        for (const char* c : {"ID_Risco", "codFatRisR", "ID_Agente", "codFatRisA", "Dsc_Risco", "Dsc_Agente", "CorRisco",
                              "Tipo_Risco"}) {
            // A column that the selection lacks or leaves null is not assigned, so the new row
            // keeps whatever it has there.
            const Field* de = sel->FindField(QString::fromLatin1(c));
            if (de && !de->IsNull())
                pAtribui(riscos, QString::fromLatin1(c), de->Value());
        }
        pAtribui(riscos, QStringLiteral("ASO"), 0);
        riscos->Post();
    }
    sel->EmptyDataSet();
    sel->Close();
    // When each agent was already listed, nothing is pending and the server is not called.
    if (riscos->ChangeCount() > 0)
        pAplicaItens(riscos);
}

void TFrmAtendimentos::BtnEdRiscosClick()
{
    // The edit form gets the list itself as its data, so it changes the current row in place; the
    // attendance is passed along with it.
    pSalvaAntesItem();
    if (!CdsAtend_Riscos->Active() || CdsAtend_Riscos->IsEmpty())
        return;
    TFrmAtend_Riscos risco(this);
    risco.CdsAtendimento = Atendimento();
    risco.DsLinha->SetDataSet(CdsAtend_Riscos);
    ShowModal(&risco);
}

// --- Diseases and medicines --------------------------------------------------------------------------------

void TFrmAtendimentos::BtnInDoencasClick()
{
    pSalvaAntesItem();
    if (Tag(this) == 1)
        fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    fPermissao(kMenu, kModulo, 9, nivRecurso, opIncluir, true, true);
    ClientDataSet* cid = DM1->CdsCID10;
    // Closes the catalogue and the chosen rows on each way out, including a cancelled search and
    // an error from the server check.
    const auto fecha = qScopeGuard([cid] {
        cid->Close();
        DM1->CdsTmp->Close();
    });
    if (fPesquisar(2, cid, {}, QStringLiteral("Código"), QStringLiteral("CID-10"), fManutencaoCadGeral(), 1, 0)
        != mrOk)
        return;
    ClientDataSet* a = Atendimento();
    // The NTEP check runs only for an attendance with a risk map; without one, no server call is
    // made and each disease gets Nexo 1.
    const bool temMapa = fInteiroCampo(a, "ID_MapRisco", 0) > 0;
    ClientDataSet* doencas = CdsAtend_DoencasDiag;
    pAbrirDetalhe(doencas);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QString codigo = textoDe(escolhidos, "Cod_CID10");
        const QString descricao = textoDe(escolhidos, "DESCR");
        if (codigo.isEmpty() || doencas->Locate(QStringLiteral("Cod_CID10"), codigo))
            continue;
        // Nexo stays 1 unless the server returns a CAT1. With a map and an empty CAT1 the disease
        // is added with 1. With a CAT1 it becomes 0 and the user is asked; yes adds the row with
        // 0, no skips this disease and goes on to the next.
        int nexo = 1;
        if (temMapa) {
            const DataPacket p = TDMAtendimentosClient(DM1->SQLConn)
                                     .fCID_NTEPAtendimento(fInteiroCampo(a, "ID_Atendimento", 0), codigo)
                                     .decode();
            // An absent column and an empty answer both read as empty text, so neither one
            // triggers the question.
            const auto coluna = [&p](const char* nome) {
                const int i = p.fieldIndex(QString::fromLatin1(nome));
                return i < 0 || p.rows.empty() ? QString() : p.rows.front().value(i).toString();
            };
            const QString cat1 = coluna("CAT1");
            if (!cat1.isEmpty()) {
                nexo = 0;
                if (!Confirma(fPerguntaNTEPAtendimento(codigo, descricao, coluna("Cod_CNAE"), cat1, coluna("CAT2"))))
                    continue;
            }
        }
        doencas->Append();
        pAtribui(doencas, QStringLiteral("Cod_CID10"), codigo);
        pAtribui(doencas, QStringLiteral("DscDoenca"), descricao);
        pAtribui(doencas, QStringLiteral("Nexo"), nexo);
        doencas->Post();
    }
    // Diseases are applied together after the last question, so a server refusal cancels all those
    // added in this round.
    if (doencas->ChangeCount() > 0)
        pAplicaItens(doencas);
}

void TFrmAtendimentos::BtnInMedicamentosClick()
{
    // Same path as the diseases: save, rights, search, then new rows applied in one go. Medicines
    // with a null ID or already on the list are passed over.
    pSalvaAntesItem();
    if (Tag(this) == 1)
        fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
    fPermissao(kMenu, kModulo, 12, nivRecurso, opIncluir, true, true);
    ClientDataSet* catalogo = DM1->CdsMedicamentos;
    const auto fecha = qScopeGuard([catalogo] {
        catalogo->Close();
        DM1->CdsTmp->Close();
    });
    if (fPesquisar(132, catalogo, {}, QStringLiteral("Descrição"), QStringLiteral("Medicamentos"),
                   fManutencaoCadGeral(), 1, 0)
        != mrOk)
        return;
    ClientDataSet* medicamentos = CdsAtend_Medicamentos;
    pAbrirDetalhe(medicamentos);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QVariant id = fValorCampo(escolhidos, "ID_Medicamento");
        if (id.isNull() || medicamentos->Locate(QStringLiteral("ID_Medicamento"), id))
            continue;
        medicamentos->Append();
        pAtribui(medicamentos, QStringLiteral("ID_Medicamento"), id);
        pAtribui(medicamentos, QStringLiteral("DscMedicamento"), fValorCampo(escolhidos, "Descricao"));
        medicamentos->Post();
    }
    if (medicamentos->ChangeCount() > 0)
        pAplicaItens(medicamentos);
    // The attendance's CdsAtend_Ad is stored along with the medicines, even when no medicine was
    // new. An open edit is posted first, so that its change is counted by the test below.
    if (CdsAtend_Ad->Active()) {
        if (CdsAtend_Ad->IsEditing())
            CdsAtend_Ad->Post();
        if (CdsAtend_Ad->ChangeCount() > 0)
            pAplicaJuntos({CdsAtend_Ad});
    }
}

} // namespace vemo
