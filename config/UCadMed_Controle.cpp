/*
 * Builds the registration form of control measures and supplies the choice lists for priority,
 * area and responsible party, which other forms can call too. The constructor creates the controls
 * over DsPadrao with the settings of kind 0, and pPreparaModulo then adjusts the caption and the
 * priority list. The kind comes from the Tag of the Tipo_Medida field and is written into each new
 * record. The area stored in Aplicacao decides which methodology pages are visible, both when a
 * record is shown and when the user picks another area.
 */
#include "UCadMed_Controle.h"

#include "core/UCamposModulos.h"
#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

QStringList fItensPrioridade(bool bPeriodicidade)
{
    // The loop starts at 2 so that the number in each text equals its index: "2 Meses" is 2 and
    // "12 Meses" is 12. Inserting or reordering items would change what the values already stored
    // mean.
    QStringList itens{QStringLiteral("Não Aplicável"), QStringLiteral("Solução Imediata")};
    for (int meses = 2; meses <= 12; ++meses)
        itens << QStringLiteral("%1 Meses").arg(meses);
    if (!bPeriodicidade)
        return itens << QStringLiteral("Todos os Meses");
    return itens << QStringLiteral("Diário") << QStringLiteral("Semanal") << QStringLiteral("Mensal")
                 << QStringLiteral("Quinzenal") << QStringLiteral("Bimestral") << QStringLiteral("Trimestral")
                 << QStringLiteral("Quadrimestral") << QStringLiteral("Semestral");
}

bool fPeriodicidadeDocumentacao()
{
    // Without the data module, with its settings dataset closed or empty, or with the field
    // missing or null, the result is false and the months list is used. Only the text "0" selects
    // the periodicity variant.
    const ClientDataSet* cfg = DM1 ? DM1->CdsCfgConn : nullptr;
    const Field* f = cfg && cfg->Active() && !cfg->IsEmpty() ? cfg->FindField(QStringLiteral("tpDocumentacao"))
                                                             : nullptr;
    return f && !f->IsNull() && f->AsString() == QStringLiteral("0");
}

void pItensPrioridade(DBIndexComboBox* Cmb, bool bPeriodicidade)
{
    {
        // Clearing and refilling moves the current index, and QComboBox signals each move. The
        // blocker keeps listeners from seeing these passing values; its scope ends before the
        // field is shown again.
        const QSignalBlocker bloqueio(Cmb);
        Cmb->clear();
        Cmb->addItems(fItensPrioridade(bPeriodicidade));
    }
    Cmb->setDataField(Cmb->dataField()); // shows the value against the new list
}

QStringList fItensAplicacao()
{
    // The positions matter: pMostraPaginas tests 0 for both areas, 1 for safety and 2 for health.
    return {QStringLiteral("SSO - Segurança e Saúde"), QStringLiteral("ST  - Segurança"), QStringLiteral("SO - Saúde")};
}

QStringList fItensResponsavel()
{
    // Index 0, the employer, is what pNovoRegistro gives a new record.
    return {QStringLiteral("Empregador"), QStringLiteral("Prestadora")};
}

namespace {

// A page of the methodology texts: its label and its memo.
DBMemo* pPaginaMetodologia(QWidget* pagina, DataSource* fonte, const char* rotulo, const char* nome,
                           const char* campo)
{
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(MakeLabel(pagina, rotulo, QStringLiteral("Metodologia Aplicada")));
    auto* memo = MakeNamed<DBMemo>(pagina, nome);
    memo->setDataSource(fonte);
    memo->setDataField(QString::fromLatin1(campo));
    layout->addWidget(memo, 1);
    return memo;
}

} // namespace

// Both kinds pass 12 to the base class. The constructor does not look at the kind, so whatever
// depends on it belongs in pPreparaModulo.
TFrmCadMed_Controle::TFrmCadMed_Controle(QWidget* parent) : TFrmCadastro(12, parent)
{
    setObjectName(QStringLiteral("FrmCadMed_Controle"));
    SetCaption(QStringLiteral("Ações Preventivas e Corretivas"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBCkbStatus = CampoStatus(0, 3);
    CmbAplicacao = Campo<DBIndexComboBox>("LbAplicacao", QStringLiteral("Aplicação na Área"), "CmbAplicacao",
                                          "Aplicacao", 1, 0, 2);
    CmbAplicacao->addItems(fItensAplicacao());
    CmbResponsavel = Campo<DBIndexComboBox>("LbResponsavel", QStringLiteral("Responsável"), "CmbResponsavel",
                                            "Responsavel", 1, 2);
    CmbResponsavel->addItems(fItensResponsavel());
    CmbPrioridade = Campo<DBIndexComboBox>("LbPrioridade", QStringLiteral("Prioridade"), "CmbPrioridade",
                                           "Prioridade", 1, 3);
    // Starts with the months list; pPreparaModulo replaces it when the setting asks for
    // periodicity.
    CmbPrioridade->addItems(fItensPrioridade(false));

    GbAdequacoes = Controle<QGroupBox>("GbAdequacoes", 2, 0, 4);
    GbAdequacoes->setTitle(QStringLiteral("Adequações Proposta"));
    auto* adequacoes = new QHBoxLayout(GbAdequacoes);
    // Each entry holds the address of a member pointer, so the loop below both creates the box and
    // fills the member. The order of the entries is the order of the boxes on the form.
    const struct {
        DBCheckBox** caixa;
        const char* nome;
        const char* campo;
        const char* texto;
    } naturezas[] = {
        {&DBCkbMPC, "DBCkbMPC", "MPC", "Medida de Proteção de Coletiva (MPC)"},
        {&DBCkbMCA, "DBCkbMCA", "MCA", "Medida de Caráter Administrativo (MCA)"},
        {&DBCkbMOT, "DBCkbMOT", "MOT", "Medida de Organização do Trabalho (MOT)"},
        {&DBCkbMPI, "DBCkbMPI", "MPI", "Medida de Proteção Individual (MPI)"},
    };
    for (const auto& n : naturezas) {
        // Ticked: 0, the measure is of that nature.
        *n.caixa = MakeNamed<DBCheckBox>(GbAdequacoes, n.nome);
        (*n.caixa)->setText(QString::fromUtf8(n.texto));
        (*n.caixa)->setDataSource(DsPadrao);
        (*n.caixa)->setDataField(QString::fromLatin1(n.campo));
        adequacoes->addWidget(*n.caixa);
    }

    PgcMetodologia = Controle<QTabWidget>("PgcMetodologia", 3, 0, 4);
    TsST = MakeNamed<QWidget>(PgcMetodologia, "TsST");
    TsSO = MakeNamed<QWidget>(PgcMetodologia, "TsSO");
    DBMemoMetodologia_ST = pPaginaMetodologia(TsST, DsPadrao, "LbMetodologia_ST", "DBMemoMetodologia_ST", "Metodologia_ST");
    DBMemoMetodologia_SO = pPaginaMetodologia(TsSO, DsPadrao, "LbMetodologia_SO", "DBMemoMetodologia_SO", "Metodologia_SO");
    PgcMetodologia->addTab(TsST, QStringLiteral("ST - Segurança do Trabalho"));
    PgcMetodologia->addTab(TsSO, QStringLiteral("SO - Saúde Ocupacional"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(7, 1);

    // QComboBox emits activated only for a choice made by the user, so moving to another record
    // needs pRegistroMostrado to refresh the pages. The handler reads the field and not the combo,
    // so the choice must have reached the field by then.
    ConnectGuarded(CmbAplicacao, &QComboBox::activated, this, [this] { pMostraPaginas(); });
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(760, 520);
}

int TFrmCadMed_Controle::TipoMedida() const
{
    // The kind is read from the field's Tag, not its value, so it is known even when there is no
    // record. A missing dataset or field counts as kind 0.
    const ClientDataSet* ds = Cadastro();
    const Field* f = ds ? ds->FindField(QStringLiteral("Tipo_Medida")) : nullptr;
    return f ? f->Tag() : 0;
}

void TFrmCadMed_Controle::pPreparaModulo()
{
    // Kind 0 needs no branch, since the constructor already set its caption.
    if (TipoMedida() == 1)
        SetCaption(QStringLiteral("Medidas de Controle Propostas"));
    if (fPeriodicidadeDocumentacao())
        pItensPrioridade(CmbPrioridade, true);
}

void TFrmCadMed_Controle::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    // Stores the kind in the record, since both kinds share one table and could not be told apart
    // otherwise.
    ds->FieldByName(QStringLiteral("Tipo_Medida"))->SetAsInteger(TipoMedida());
    for (const char* campo : {"Aplicacao", "Responsavel"})
        ds->FieldByName(QString::fromLatin1(campo))->SetAsInteger(0);
    // For these boxes 1 means unticked, so a new measure starts with no nature chosen.
    for (const char* campo : {"MPC", "MCA", "MOT", "MPI"})
        ds->FieldByName(QString::fromLatin1(campo))->SetAsInteger(1);
    // Index 3 is "3 Meses" in both variants of the list, so this default does not depend on the
    // setting.
    ds->FieldByName(QStringLiteral("Prioridade"))->SetAsInteger(3);
}

void TFrmCadMed_Controle::pRegistroMostrado()
{
    pMostraPaginas();
}

void TFrmCadMed_Controle::pMostraPaginas()
{
    const Field* f = Cadastro()->FieldByName(QStringLiteral("Aplicacao"));
    // A null area is treated as 0 and shows both pages. With area 2 the safety page is hidden and
    // the health page stays; a value outside 0 to 2 would hide both. Hiding a page does not clear
    // its text in the record.
    const int area = f->IsNull() ? 0 : f->AsInteger();
    PgcMetodologia->setTabVisible(PgcMetodologia->indexOf(TsST), area == 0 || area == 1);
    PgcMetodologia->setTabVisible(PgcMetodologia->indexOf(TsSO), area == 0 || area == 2);
}

void TFrmCadMed_Controle::RegistraCampos()
{
    // One registration serves both kinds. The names must match those the form binds and looks up:
    // without Tipo_Medida, for example, TipoMedida would answer 0 for every record.
    RegistraCamposModulo(QStringLiteral("CdsMed_Controle"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_MedControle", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 100, "Descrição", true, true, true},
                                {"Tipo_Medida", FieldType::SmallInt, 0, "Tipo"},
                                {"Aplicacao", FieldType::SmallInt, 0, "Aplicação na Área"},
                                {"Responsavel", FieldType::SmallInt, 0, "Responsável"},
                                {"Prioridade", FieldType::SmallInt, 0, "Prioridade"},
                                {"MPC", FieldType::SmallInt, 0, "MPC"},
                                {"MCA", FieldType::SmallInt, 0, "MCA"},
                                {"MOT", FieldType::SmallInt, 0, "MOT"},
                                {"MPI", FieldType::SmallInt, 0, "MPI"},
                                {"Metodologia_ST", FieldType::Memo, 0, "Metodologia ST"},
                                {"Metodologia_SO", FieldType::Memo, 0, "Metodologia SO"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadMed_Controle.cpp"
