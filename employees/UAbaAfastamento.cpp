/*
 * Runs the absence tab of the employee form: a grid over the shared dataset DM1->CdsAfastamento
 * and three buttons that include, edit or delete its rows. Showing the tab loads the list through
 * pAbre. Incluir and Editar call pSalvaAntes on the employee form, prepare the row and meet in
 * pMostra, which opens a modal form on the dataset's current row and reloads the list if the
 * absences changed. Because the dataset is shared, the row current here is the row that form
 * edits, so nothing may move the cursor in between.
 */
#include "UAbaAfastamento.h"

#include "UAfastamento.h"
#include "UAfastamentoRegras.h"
#include "UCadFuncionarios.h"
#include "UFuncionarioRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo::employees {

namespace {

// Reads a field as text: a closed dataset, an absent field and a null value all give an empty
// string, so callers need to test for empty alone.
QString texto(const ClientDataSet* ds, const char* nome)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// The object is a child of the tab page, so Qt destroys it with the page. The page must arrive
// with a QVBoxLayout already set, as the layout is used below through an unchecked cast.
AbaAfastamento::AbaAfastamento(TFrmCadFuncionarios* Ficha, QWidget* Aba) : QObject(Aba), m_ficha(Ficha)
{
    GridAfastamento = MakeNamed<DBGrid>(Aba, "GridAfastamento");
    GridAfastamento->setDataSource(new DataSource(DM1->CdsAfastamento, this));
    GridAfastamento->SetReadOnly(true);
    Aba->layout()->addWidget(GridAfastamento);
    auto* botoes = new QHBoxLayout;
    BtnInAfastamento = MakeButton(Aba, "BtnInAfastamento", QStringLiteral("&Incluir"));
    BtnEdAfastamento = MakeButton(Aba, "BtnEdAfastamento", QStringLiteral("&Editar"));
    BtnExAfastamento = MakeButton(Aba, "BtnExAfastamento", QStringLiteral("&Excluir"));
    for (QPushButton* b : {BtnInAfastamento, BtnEdAfastamento, BtnExAfastamento})
        botoes->addWidget(b);
    botoes->addStretch();
    static_cast<QVBoxLayout*>(Aba->layout())->addLayout(botoes);
    // The handlers run inside Guard because they can leave by an exception (the delete rethrows
    // one), and Qt does not support exceptions passing through its signal dispatch.
    connect(BtnInAfastamento, &QPushButton::clicked, this, [this] { Guard([this] { BtnInAfastamentoClick(); }); });
    connect(BtnEdAfastamento, &QPushButton::clicked, this, [this] { Guard([this] { BtnEdAfastamentoClick(); }); });
    connect(BtnExAfastamento, &QPushButton::clicked, this, [this] { Guard([this] { BtnExAfastamentoClick(); }); });
    // A double click follows the state of Editar, so it opens nothing while the list is empty.
    connect(GridAfastamento, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (BtnEdAfastamento->isEnabled())
                BtnEdAfastamentoClick();
        });
    });
    // The list is read when the tab is opened.
    connect(Ficha->PgcFuncionario, &QTabWidget::currentChanged, this, [this, Aba](int i) {
        // The page is compared by widget and not by index, so reordering the tabs does not break
        // the loading.
        if (m_ficha->PgcFuncionario->widget(i) == Aba)
            Guard([this] { pAbre(); });
    });
}

// Reloads the absences of the current client and employee and returns to the row that was
// selected. Its ID is read before Close, since a closed dataset has no current row; 0 means there
// is no row to go back to.
void AbaAfastamento::pAbre()
{
    ClientDataSet* af = DM1->CdsAfastamento;
    const int atual = af->Active() ? fInteiroCampo(af, "ID_Afastamento", 0) : 0;
    af->Close();
    // ParamByName needs the parameters to exist, so they are fetched while the dataset still has
    // none.
    if (af->params().isEmpty())
        af->FetchParams();
    af->ParamByName(QStringLiteral("ID_Cliente")).value = TFrmCadFuncionarioBase::IDCliente();
    af->ParamByName(QStringLiteral("ID_Funcionario")).value = fInteiroCampo(m_ficha->CdsCli_Funcionario,
                                                                            "ID_Funcionario", -1);
    af->Open();
    // One table gives the columns, their order and their captions. Each caption goes both to the
    // field and to the grid title, so the two stay equal.
    const struct {
        const char* campo;
        const char* rotulo;
    } colunas[] = {{"dtIniAfast", "Data Afastamento"},
                   {"dtTermAfast", "Término Afastamento"},
                   {"Dsc_MotAfast", "Motivo do Afastamento"},
                   {"Dta_Cad", "Data"},
                   {"ID_Afastamento", "ID"},
                   {"Hora_Cad", "Hora"}};
    QStringList campos, titulos;
    for (const auto& c : colunas) {
        campos << QString::fromLatin1(c.campo);
        // The captions hold accents, as in "Término", and need fromUtf8; the field names are plain
        // ASCII.
        titulos << QString::fromUtf8(c.rotulo);
        af->FieldByName(campos.last())->SetDisplayLabel(titulos.last());
    }
    for (const char* data : {"dtIniAfast", "dtTermAfast", "Dta_Cad"})
        af->FieldByName(QString::fromLatin1(data))->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    GridAfastamento->SetColumns(campos, titulos);
    if (atual > 0)
        af->Locate(QStringLiteral("ID_Afastamento"), atual);
    pHabBotoes();
}

// Incluir depends on the employee dataset having a row and on the list being open; Editar and
// Excluir depend on the list having a row. It is called after a load, the modal form and a delete,
// which can change those conditions.
void AbaAfastamento::pHabBotoes()
{
    const ClientDataSet* af = DM1->CdsAfastamento;
    const bool salvo = m_ficha->CdsCli_Funcionario->Active() && !m_ficha->CdsCli_Funcionario->IsEmpty();
    BtnInAfastamento->setEnabled(salvo && af->Active());
    BtnEdAfastamento->setEnabled(af->Active() && !af->IsEmpty());
    BtnExAfastamento->setEnabled(BtnEdAfastamento->isEnabled());
}

// Every refusal comes before Append, so a stopped inclusion leaves no half-made row in the list.
// The appended row lives only in the client dataset until it is saved; pMostra cancels it if it
// comes back still in edit.
void AbaAfastamento::BtnInAfastamentoClick()
{
    m_ficha->pSalvaAntes();
    ClientDataSet* vinculo = m_ficha->CdsCli_Funcionario;
    // A null ID_Ocupacao reads as empty text, so the first argument tells whether the employee has
    // an occupation. The result is the list of what is missing, empty when nothing is.
    const QString faltas = fPendenciasAdmissao(!texto(vinculo, "ID_Ocupacao").isEmpty(),
                                               fInteiroCampo(vinculo, "Vinculo", 0), texto(vinculo, "Matricula"),
                                               QStringLiteral("- Ocupação com Ambiente de Trabalho e Cargo."));
    if (!faltas.isEmpty())
        MsgBoxAbort(faltas);
    if (!DM1->CdsAfastamento->Active())
        pAbre();
    const int cliente = TFrmCadFuncionarioBase::IDCliente();
    const int funcionario = fInteiroCampo(vinculo, "ID_Funcionario", 0);
    ClientDataSet* tmp = DM1->CdsTmp;
    // The server is asked instead of the grid. Descending order with LIMIT 1 keeps the highest ID
    // whose Status is not 2, and the LEFT JOIN keeps an absence without an eSocial event, its
    // receipt then being null.
    pRetornaDataSetServer(
        tmp, QStringLiteral("SELECT AF.ID_Afastamento, AF.ID_RegOrigem, AF.dtIniAfast, AF.tpRegistro, AF.ID_MotAfast,"
                            " AF.Status, MA.codMotAfast, MA.Descricao AS Dsc_MotAfast, EE.nrRecibo AS nrReciboS2230"
                            " FROM Afastamento AF INNER JOIN MotAfast MA ON MA.ID_MotAfast = AF.ID_MotAfast"
                            " LEFT JOIN eSocial_Eventos EE ON EE.ID_EveSocial = AF.ID_EvS2230"
                            " WHERE AF.ID_Cliente = %1 AND AF.ID_Funcionario = %2 AND AF.Status <> 2"
                            " ORDER BY AF.ID_Afastamento DESC LIMIT 1")
                 .arg(cliente)
                 .arg(funcionario));
    // Closes the scratch dataset on each way out, the aborts included. It stays open while pMostra
    // shows the form.
    const auto fecha = qScopeGuard([tmp] { pFechaCDSTmp(tmp); });
    // Status 0 marks an open absence. The default -1 keeps an unreadable status from counting as
    // open.
    const bool aberto = !tmp->IsEmpty() && fInteiroCampo(tmp, "Status", -1) == 0;
    ClientDataSet* af = DM1->CdsAfastamento;
    SetHint(BtnInAfastamento, QString());
    if (!aberto) {
        af->Append();
        af->FieldByName(QStringLiteral("tpRegistro"))->SetAsInteger(1);
    } else {
        const int motivo = fInteiroCampo(tmp, "ID_MotAfast", 0);
        if (!fPodeRetificar(0, motivo))
            MsgBoxAbort(QStringLiteral("Existe um afastamento em aberto. Obrigatório concluir para prosseguir."));
        if (!Confirma(QStringLiteral("Existe um Afastamento em aberto.\rDeseja incluir um Registro de Retificação do "
                                     "Motivo de Afastamento?\rA Retificação do Motivo de Afastamento é Obrigatória "
                                     "quando o {codMotAfast} está sendo retificado de [01] para [03] ou de [03] para "
                                     "[01].\rATENÇÂO: Caso prossiga, o sistema irá desativar o afastamento anterior.")))
            Abort();
        SetHint(BtnInAfastamento, texto(tmp, "nrReciboS2230"));
        // The motive of the new row is derived from the open absence's motive; the user does not
        // pick it here.
        const MotivoRetificacao m = fMotivoRetificacao(motivo);
        const int anterior = fInteiroCampo(tmp, "ID_Afastamento", 0);
        af->Append();
        const auto define = [af](const char* campo, const QVariant& v) {
            af->FieldByName(QString::fromLatin1(campo))->SetValue(v);
        };
        define("tpRegistro", 2);
        define("ID_MotAfast", m.id);
        define("codMotAfast", m.codigo);
        define("Dsc_MotAfast", m.descricao);
        // fRegOrigem works out the origin from the previous row's type, ID and own origin, while
        // ID_RegAnt is simply the ID of the row being replaced.
        define("ID_RegOrigem", fRegOrigem(fInteiroCampo(tmp, "tpRegistro", 1), anterior,
                                          fInteiroCampo(tmp, "ID_RegOrigem", 0)));
        define("ID_RegAnt", anterior);
        // The rectification starts on the same day as the absence it replaces: a previous start of
        // 05/03 goes into both dtIniAfast and dtIniAfastAnt.
        define("dtIniAfast", tmp->FieldByName(QStringLiteral("dtIniAfast"))->Value());
        define("dtIniAfastAnt", tmp->FieldByName(QStringLiteral("dtIniAfast"))->Value());
        define("codMotAfastAnt", texto(tmp, "codMotAfast"));
        define("Dsc_MotAfastAnt", texto(tmp, "Dsc_MotAfast"));
    }
    pMostra();
}

void AbaAfastamento::BtnEdAfastamentoClick()
{
    m_ficha->pSalvaAntes();
    // The hint belongs to a rectification being included, so an edit starts without a receipt.
    SetHint(BtnInAfastamento, QString());
    pMostra();
}

void AbaAfastamento::pMostra()
{
    ClientDataSet* af = DM1->CdsAfastamento;
    // Runs on each way out, also when the form raises: a row left in insert or edit is cancelled,
    // so an abandoned inclusion does not stay in the shared dataset.
    const auto limpa = qScopeGuard([this, af] {
        if (af->IsEditing())
            af->Cancel();
        SetHint(BtnInAfastamento, QString());
    });
    // The row itself chooses the form, so an existing rectification opens in the same one as a new
    // one. A row without tpRegistro counts as 1.
    const bool retificacao = fInteiroCampo(af, "tpRegistro", 1) != 1;
    // The form has a Qt parent and a unique_ptr; deleting it here takes it off the parent's child
    // list, so it is not deleted twice.
    std::unique_ptr<TFrmAfastamento> form(retificacao ? new TFrmAfastRetif(m_ficha) : new TFrmAfastamento(m_ficha));
    form->CdsVinculo = m_ficha->CdsCli_Funcionario;
    form->EdID_Empresa->setText(QString::number(TFrmCadFuncionarioBase::IDCliente()));
    form->EdNome_Empresa->setText(TFrmCadFuncionarioBase::NomeCliente());
    form->EdNome_Funcionario->setText(m_ficha->DBEdNome->text());
    form->EdID_Funcionario->setText(QString::number(fInteiroCampo(m_ficha->CdsCli_Funcionario, "ID_Funcionario", 0)));
    ShowModal(form.get());
    const int id = fInteiroCampo(af, "ID_Afastamento", 0);
    // Tag 1 on TabShtLotacaoAtual is the signal that the absences changed; this class reads it and
    // does not set it. Without it the list is left as it is.
    if (Tag(m_ficha->TabShtLotacaoAtual) == 1) {
        pAbre();
        if (id > 0)
            af->Locate(QStringLiteral("ID_Afastamento"), id);
        // The leave shows in the occupation summary at once.
        m_ficha->pAtualizaOcupacao();
    }
    pHabBotoes();
}

void AbaAfastamento::BtnExAfastamentoClick()
{
    ClientDataSet* af = DM1->CdsAfastamento;
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    // Read before Delete, which moves the cursor to another row or leaves none.
    const bool retificacao = fInteiroCampo(af, "tpRegistro", 1) == 2;
    af->Delete();
    // A refused delete (the server's message raised by the reconcile
    // handler, or an error reported) brings the row back.
    bool recusado = false;
    try {
        // With 0 errors tolerated, a result above 0 means that the row was not deleted at the
        // server.
        recusado = af->ApplyUpdates(0) > 0;
    } catch (...) {
        af->CancelUpdates();
        throw;
    }
    if (recusado) {
        af->CancelUpdates();
        Abort();
    }
    // For an ordinary row the local delete already leaves the list right; after deleting a
    // rectification the list is read again from the server.
    if (retificacao)
        pAbre();
    pHabBotoes();
}

} // namespace vemo::employees

#include "moc_UAbaAfastamento.cpp"
