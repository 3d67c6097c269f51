#include "UPrinc_Convocacao.h"

#include "UConvocacaoImpressao.h"
#include "UConvocacaoPlanilha.h"
#include "UConvocacaoRegras.h"
#include "UFilaAtendimento.h"
#include "UQRConvocacao.h"
#include "USelec_Convocacao.h"

#include "core/UCabecalhoImpressao.h"
#include "core/UControlesCadastro.h"
#include "core/UConvocacaoCampos.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

const QString kConvocar = QStringLiteral("Convocar Funcionários");
const QString kNovaConvocacao = QStringLiteral("Nova Convocação");
const QString kImprimir = QStringLiteral("Imprimir");
const QString kListaEmpresas = QStringLiteral("Lista de Empresas Convocadas");
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");

QLineEdit* fSomenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    pHabEdit(e, false);
    return e;
}

QString fValorTela(double v)
{
    return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// A counter: its caption and a read-only box with the number; the number
// lives in the label's Tag.
QLabel* fContador(QWidget* pai, QGridLayout* grade, int linha, const char* nome, const QString& texto)
{
    grade->addWidget(MakeLabel(pai, (QByteArray(nome) + "Tit").constData(), texto), linha, 0);
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("0"));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    grade->addWidget(l, linha, 1);
    return l;
}

void pContador(QLabel* l, int v)
{
    SetTag(l, v);
    l->setText(QString::number(v));
}

} // namespace

TFrmPrinc_Convocacao::TFrmPrinc_Convocacao(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmPrinc_Convocacao"));
    SetCaption(QStringLiteral("Vemo® q5 - Convocação de Funcionários"));

    CdsConvocacao = fCriaCdsConvocacao(this);
    DsConvocacao = new DataSource(CdsConvocacao, this);
    const auto novo = [this](const char* nome) {
        auto* c = new ClientDataSet(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    CdsConv_SemLotacao = novo("CdsConv_SemLotacao");
    CdsEstab = novo("CdsEstab");
    CdsClientes = novo("CdsClientes");
    CdsMedicos = novo("CdsMedicos");
    CdsTemp = novo("CdsTemp");
    CdsFuncionarios = novo("CdsFuncionarios");
    pDefineCamposFuncionariosConv(*CdsFuncionarios);
    CdsFuncionarios->CreateDataSet();
    CdsExFisicoConv = novo("CdsExFisicoConv");
    pDefineCamposExFisicoConv(*CdsExFisicoConv);
    CdsExFisicoConv->CreateDataSet();
    CdsDatas = novo("CdsDatas");
    CdsDatas->AddField(QStringLiteral("Dta_Ate"), FieldType::Date);
    CdsDatas->AddField(QStringLiteral("Dta_Exame"), FieldType::Date);
    DsDatas = new DataSource(CdsDatas, this);

    auto* filtros = MakeNamed<QGroupBox>(this, "GrbFiltros");
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    LbEmpresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbID_Cliente = MakeLabel(filtros, "LbID_Cliente", QStringLiteral("Empresa"));
    EdID_Cliente = MakeNamed<QLineEdit>(filtros, "EdID_Cliente");
    EdID_Cliente->setValidator(new QIntValidator(0, 999999999, EdID_Cliente));
    EdID_Cliente->setMaximumWidth(90);
    EdNome_Cliente = fSomenteLeitura(filtros, "EdNome_Cliente");
    EdCNPJ = fSomenteLeitura(filtros, "EdCNPJ");
    EdCNPJ->setMaximumWidth(150);
    LbPesqEmpresa = MakeNamed<QLabel>(filtros, "LbPesqEmpresa");
    LbPesqEmpresa->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesqEmpresa->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LbEmpresa_Unidade = MakeLabel(filtros, "LbEmpresa_Unidade", QStringLiteral("Empresa (Unidade)"));
    LbEmpresa_Unidade->hide();
    DBLkpCmbClientes = MakeNamed<DBLookupComboBox>(filtros, "DBLkpCmbClientes");
    DBLkpCmbClientes->SetListDataSet(CdsClientes);
    DBLkpCmbClientes->SetKeyField(QStringLiteral("ID_Cliente"));
    DBLkpCmbClientes->SetListField(QStringLiteral("Nome_Cliente"));
    DBLkpCmbClientes->hide();
    DBLkpCmbEstab = MakeNamed<DBLookupComboBox>(filtros, "DBLkpCmbEstab");
    DBLkpCmbEstab->SetListDataSet(CdsEstab);
    DBLkpCmbEstab->SetKeyField(QStringLiteral("ID_Local"));
    DBLkpCmbEstab->SetListField(QStringLiteral("Nome_Estab"));
    RgpUltExame = MakeNamed<QGroupBox>(filtros, "RgpUltExame");
    RgpUltExame->setTitle(QStringLiteral("Último Exame Realizado"));
    RbEstabSelecionado = MakeNamed<QRadioButton>(RgpUltExame, "RbEstabSelecionado");
    RbEstabSelecionado->setText(QStringLiteral("Estabelecimento Selecionado"));
    RbEstabSelecionado->setChecked(true);
    RbQualquerEstab = MakeNamed<QRadioButton>(RgpUltExame, "RbQualquerEstab");
    RbQualquerEstab->setText(QStringLiteral("Qualquer Estabelecimento"));
    auto* ult = new QVBoxLayout(RgpUltExame);
    ult->addWidget(RbEstabSelecionado);
    ult->addWidget(RbQualquerEstab);
    LbDta_Ate = MakeLabel(filtros, "LbDta_Ate", QStringLiteral("Convocar Até"));
    DtpDta_Ate = MakeNamed<DBDataPicker>(filtros, "DtpDta_Ate");
    DtpDta_Ate->setDataSource(DsDatas);
    DtpDta_Ate->setDataField(QStringLiteral("Dta_Ate"));
    CkbSemLotacao = MakeNamed<QCheckBox>(filtros, "CkbSemLotacao");
    CkbSemLotacao->setText(QStringLiteral("Incluir Funcionários sem Ambiente e Cargo"));
    CkbSoClinicos = MakeNamed<QCheckBox>(filtros, "CkbSoClinicos");
    CkbSoClinicos->setText(QStringLiteral("Só os Exames Clínicos"));
    CkbExibeValores = MakeNamed<QCheckBox>(filtros, "CkbExibeValores");
    CkbExibeValores->setText(QStringLiteral("Exibir os Valores dos Exames - Contrato"));
    CkbExibeValores->hide();
    BtnConvocar = MakeButton(filtros, "BtnConvocar", kConvocar);
    BtnConvocar->setMinimumWidth(170);

    auto* grade = new QGridLayout(filtros);
    grade->addWidget(LbID_Cliente, 0, 0);
    grade->addWidget(LbEmpresa_Unidade, 0, 0);
    auto* linhaEmpresa = new QHBoxLayout;
    linhaEmpresa->addWidget(EdID_Cliente);
    linhaEmpresa->addWidget(DBLkpCmbClientes, 1);
    linhaEmpresa->addWidget(EdNome_Cliente, 1);
    linhaEmpresa->addWidget(EdCNPJ);
    linhaEmpresa->addWidget(LbPesqEmpresa);
    grade->addLayout(linhaEmpresa, 1, 0, 1, 3);
    grade->addWidget(MakeLabel(filtros, "LbEstab", QStringLiteral("Estabelecimento")), 2, 0);
    grade->addWidget(DBLkpCmbEstab, 3, 0, 1, 3);
    grade->addWidget(RgpUltExame, 0, 3, 3, 1);
    grade->addWidget(LbDta_Ate, 0, 4);
    grade->addWidget(DtpDta_Ate, 1, 4);
    grade->addWidget(CkbSemLotacao, 4, 0, 1, 2);
    grade->addWidget(CkbSoClinicos, 4, 2);
    grade->addWidget(CkbExibeValores, 4, 3);
    grade->addWidget(BtnConvocar, 3, 4);
    grade->setColumnStretch(1, 1);

    // Totals and values.
    auto* totais = MakeNamed<QGroupBox>(this, "GrbTotais");
    auto* gradeTotais = new QGridLayout(totais);
    LbMasculinos = fContador(totais, gradeTotais, 0, "LbMasculinos", QStringLiteral("Funcionários Masculinos"));
    LbFemininos = fContador(totais, gradeTotais, 1, "LbFemininos", QStringLiteral("Funcionários Femininos"));
    LbTotalFunc = fContador(totais, gradeTotais, 2, "LbTotalFunc", QStringLiteral("Total de Funcionários"));
    LbClinicos = fContador(totais, gradeTotais, 3, "LbClinicos", QStringLiteral("Exames Clínicos"));
    LbComplementares = fContador(totais, gradeTotais, 4, "LbComplementares", QStringLiteral("Exames Complementares"));
    LbTotalExames = fContador(totais, gradeTotais, 5, "LbTotalExames", QStringLiteral("Total de Exames"));
    LbAudiometria = MakeNamed<QLabel>(this, "LbAudiometria");
    LbAudiometria->hide();
    LbAcuidade = MakeNamed<QLabel>(this, "LbAcuidade");
    LbAcuidade->hide();
    GrbValores = MakeNamed<QGroupBox>(this, "GrbValores");
    GrbValores->setTitle(QStringLiteral("Valores"));
    auto* gradeValores = new QGridLayout(GrbValores);
    EdVlrClinicos = fSomenteLeitura(GrbValores, "EdVlrClinicos");
    EdVlrComplementares = fSomenteLeitura(GrbValores, "EdVlrComplementares");
    EdVlrTotal = fSomenteLeitura(GrbValores, "EdVlrTotal");
    gradeValores->addWidget(MakeLabel(GrbValores, "LbVlrClinicos", QStringLiteral("Exames Médicos")), 0, 0);
    gradeValores->addWidget(EdVlrClinicos, 0, 1);
    gradeValores->addWidget(MakeLabel(GrbValores, "LbVlrComplementares", QStringLiteral("Exames Complementares")), 1, 0);
    gradeValores->addWidget(EdVlrComplementares, 1, 1);
    gradeValores->addWidget(MakeLabel(GrbValores, "LbVlrTotal", QStringLiteral("Total de Exames")), 2, 0);
    gradeValores->addWidget(EdVlrTotal, 2, 1);
    GrbValores->hide();

    // The prints.
    auto* impressao = MakeNamed<QGroupBox>(this, "GrbImpressao");
    auto* gradeImp = new QGridLayout(impressao);
    CmbImprimir = MakeNamed<QComboBox>(impressao, "CmbImprimir");
    CmbImprimir->addItems({QStringLiteral("Listagem de Convocação"), QStringLiteral("ASO em Branco"),
                           QStringLiteral("Prontuário Clínico em Branco"), QStringLiteral("Audiometria em Branco"),
                           QStringLiteral("Audiometria Anamnese em Branco"), QStringLiteral("Acuidade em Branco"),
                           QStringLiteral("Exame Clínico em Branco")});
    DBLkpCmbMedico = MakeNamed<DBLookupComboBox>(impressao, "DBLkpCmbMedico");
    DBLkpCmbMedico->SetListDataSet(CdsMedicos);
    DBLkpCmbMedico->SetKeyField(QStringLiteral("ID_Medico"));
    DBLkpCmbMedico->SetListField(QStringLiteral("Nome_MedExam"));
    DtpDta_Exame = MakeNamed<DBDataPicker>(impressao, "DtpDta_Exame");
    DtpDta_Exame->setDataSource(DsDatas);
    DtpDta_Exame->setDataField(QStringLiteral("Dta_Exame"));
    BtnManutLista = MakeButton(impressao, "BtnManutLista", QStringLiteral("Manutenção da Lista"));
    BtnImprimir = MakeButton(impressao, "BtnImprimir", kListaEmpresas);
    BtnExcel = MakeButton(impressao, "BtnExcel", QStringLiteral("Salvar em Excel"));
    gradeImp->addWidget(MakeLabel(impressao, "LbImprimir", QStringLiteral("Selecione o que Deseja Imprimir")), 0, 0);
    gradeImp->addWidget(CmbImprimir, 1, 0);
    gradeImp->addWidget(MakeLabel(impressao, "LbMedico", QStringLiteral("Médico(a)")), 0, 1);
    gradeImp->addWidget(DBLkpCmbMedico, 1, 1);
    gradeImp->addWidget(MakeLabel(impressao, "LbDta_Exame", QStringLiteral("Data do Exame")), 0, 2);
    gradeImp->addWidget(DtpDta_Exame, 1, 2);
    gradeImp->addWidget(BtnManutLista, 2, 0);
    gradeImp->addWidget(BtnImprimir, 2, 1);
    gradeImp->addWidget(BtnExcel, 2, 2);
    gradeImp->setColumnStretch(1, 1);

    DBGridConvocacao = MakeNamed<DBGrid>(this, "DBGridConvocacao");
    DBGridConvocacao->setDataSource(DsConvocacao);
    DBGridConvocacao->SetReadOnly(true);
    DBGridConvocacao->setWordWrap(false);
    DBGridConvocacao->SetColumns({QStringLiteral("Nome_Funcionario"), QStringLiteral("Nome_Estab"),
                                  QStringLiteral("Dsc_Cargo"), QStringLiteral("Dsc_Exame"), QStringLiteral("Dta_UltExame"),
                                  QStringLiteral("Dta_ProxExame"), QStringLiteral("Nome_Cliente")});

    auto* lateral = new QVBoxLayout;
    lateral->addWidget(totais);
    lateral->addWidget(GrbValores);
    lateral->addStretch(1);
    auto* meio = new QHBoxLayout;
    meio->addWidget(DBGridConvocacao, 1);
    meio->addLayout(lateral);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(LbEmpresa);
    raiz->addWidget(filtros);
    raiz->addLayout(meio, 1);
    raiz->addWidget(impressao);
    resize(1280, kMaxFormHeight);

    ConnectGuarded(EdID_Cliente, &QLineEdit::editingFinished, this, [this] { EdID_ClienteExit(); });
    connect(LbPesqEmpresa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqEmpresaClick(); }); });
    ConnectGuarded(DBLkpCmbClientes, &QComboBox::activated, this, [this](int) { DBLkpCmbClientesChange(); });
    ConnectGuarded(DBLkpCmbEstab, &DBLookupComboBox::dropDown, this, [this] { DBLkpCmbEstabDropDown(); });
    ConnectGuarded(DBLkpCmbMedico, &DBLookupComboBox::dropDown, this, [this] { DBLkpCmbMedicoDropDown(); });
    ConnectGuarded(DBLkpCmbEstab, &QComboBox::activated, this, [this](int) { pEstadoControles(); });
    ConnectGuarded(CmbImprimir, &QComboBox::currentIndexChanged, this, [this](int) { CmbImprimirChange(); });
    ConnectGuarded(BtnConvocar, &QPushButton::clicked, this, [this] { BtnConvocarClick(); });
    ConnectGuarded(BtnManutLista, &QPushButton::clicked, this, [this] { BtnManutListaClick(); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    ConnectGuarded(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcelClick(); });
}

void TFrmPrinc_Convocacao::FormShow()
{
    LbEmpresa->setText(fTextoLista(DM1->CdsEmpConn, "Nome"));
    SetTag(LbEmpresa, fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
    CdsDatas->Close();
    CdsDatas->CreateDataSet();
    CdsDatas->Append();
    CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->SetValue(QDate::currentDate());
    CdsDatas->Post();
    CmbImprimir->setCurrentIndex(0);
    if (DM1->SQLConnQRTN->Tag() == 2) {
        // A client company's own installation: its user's companies.
        SetTag(LbEmpresa_Unidade, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{LbID_Cliente, EdID_Cliente, EdNome_Cliente, EdCNPJ, LbPesqEmpresa})
            w->hide();
        pRetornaDataSetServer(CdsClientes, fSQLEmpresasUsuarioConvocacao(),
                              {{QStringLiteral("ID_Usuario"), fIDUsuarioLogado()}});
        LbEmpresa_Unidade->show();
        DBLkpCmbClientes->show();
        DBLkpCmbClientes->SetKeyValue(0);
    }
    CdsMedicos->Close();
    CdsMedicos->ClearFields();
    CdsMedicos->AddField(QStringLiteral("ID_Medico"), FieldType::Integer);
    CdsMedicos->AddField(QStringLiteral("Nome_MedExam"), FieldType::String, 60);
    CdsMedicos->CreateDataSet();
    CdsMedicos->AppendRecord({0, QString()});
    pEstadoControles();
}

int TFrmPrinc_Convocacao::fEmpresa() const { return Tag(LbID_Cliente); }

int TFrmPrinc_Convocacao::fLocal() const
{
    const QVariant v = DBLkpCmbEstab->KeyValue();
    return v.isNull() || !v.isValid() ? -1 : v.toInt();
}

bool TFrmPrinc_Convocacao::fConvocado() const { return BtnConvocar->text() == kNovaConvocacao; }

void TFrmPrinc_Convocacao::pCarregaEstabEmpresa(int iID, const QString& sNome)
{
    DBLkpCmbEstab->SetKeyValue(QVariant());
    if (sNome.isEmpty() || iID <= 0) {
        CdsEstab->Close();
        return;
    }
    pRetornaDataSetServer(CdsEstab, fSQLSedeConvocacao(),
                          {{QStringLiteral("Nome"), sNome}, {QStringLiteral("ID_Cliente"), iID}});
}

void TFrmPrinc_Convocacao::pCaptionImprimir()
{
    BtnImprimir->setText(fEmpresa() > 0 ? kImprimir : kListaEmpresas);
}

void TFrmPrinc_Convocacao::EdID_ClienteExit()
{
    const QString codigo = EdID_Cliente->text().trimmed();
    if (codigo == Hint(LbID_Cliente) && !EdNome_Cliente->text().isEmpty())
        return;
    const int anterior = fEmpresa();
    const auto fim = qScopeGuard([this] {
        SetTag(LbPesqEmpresa, 0);
        pCaptionImprimir();
        pEstadoControles();
    });
    if (codigo.isEmpty()) {
        EdNome_Cliente->clear();
        EdCNPJ->clear();
        SetTag(LbID_Cliente, 0);
    } else if (Tag(LbPesqEmpresa) != 1) {
        pRetornaDataSetServer(CdsTemp,
                              QStringLiteral("SELECT C.ID_Pessoa, C.Nome, C.Cliente, C.Nro_Docto FROM Pessoas C"
                                             " WHERE C.Cliente = 1 AND C.ID_Pessoa = :ID_Pessoa"),
                              {{QStringLiteral("ID_Pessoa"), codigo.toLongLong()}});
        if (CdsTemp->IsEmpty()) {
            CdsTemp->Close();
            EdID_Cliente->setFocus();
            MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
        }
        EdNome_Cliente->setText(fTextoLista(CdsTemp, "Nome"));
        EdCNPJ->setText(EditMask(kMascaraCNPJ).formatText(fTextoLista(CdsTemp, "Nro_Docto")));
        SetTag(LbID_Cliente, fInteiroCampo(CdsTemp, "ID_Pessoa"));
        CdsTemp->Close();
    }
    SetHint(LbID_Cliente, codigo);
    if (fEmpresa() != anterior || EdNome_Cliente->text().isEmpty() || !CdsEstab->Active())
        pCarregaEstabEmpresa(fEmpresa(), EdNome_Cliente->text());
}

void TFrmPrinc_Convocacao::LbPesqEmpresaClick()
{
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fim = qScopeGuard([clientes] { clientes->Close(); });
    if (fPesquisar(24, clientes, FiltroPesquisa{QStringLiteral("ClientesProprios"), 0}, QStringLiteral("Nome"),
                   QStringLiteral("Empresas"), 0, 1, 1)
        != mrOk)
        return;
    SetTag(LbPesqEmpresa, 1);
    EdID_Cliente->setText(QString::number(fInteiroCampo(clientes, "ID_Pessoa")));
    EdNome_Cliente->setText(fTextoLista(clientes, "Nome"));
    EdCNPJ->setText(EditMask(kMascaraCNPJ).formatText(fTextoLista(clientes, "Nro_Docto")));
    SetTag(LbID_Cliente, fInteiroCampo(clientes, "ID_Pessoa"));
    SetHint(LbID_Cliente, QString());
    EdID_ClienteExit();
}

void TFrmPrinc_Convocacao::DBLkpCmbClientesChange()
{
    const int id = DBLkpCmbClientes->KeyValue().toInt();
    const auto fim = qScopeGuard([this] {
        pCaptionImprimir();
        pEstadoControles();
    });
    if (id == fEmpresa())
        return;
    SetTag(LbID_Cliente, id);
    if (id == 0) {
        EdNome_Cliente->clear();
        EdCNPJ->clear();
        CdsEstab->Close();
        DBLkpCmbEstab->SetKeyValue(QVariant());
        return;
    }
    CdsClientes->Locate(QStringLiteral("ID_Cliente"), id);
    EdNome_Cliente->setText(fTextoLista(CdsClientes, "Nome_Cliente"));
    EdCNPJ->setText(EditMask(kMascaraCNPJ).formatText(fTextoLista(CdsClientes, "CNPJ")));
    pCarregaEstabEmpresa(id, EdNome_Cliente->text());
}

void TFrmPrinc_Convocacao::DBLkpCmbEstabDropDown()
{
    if (fEmpresa() <= 0 || (CdsEstab->Active() && CdsEstab->RecordCount() > 1))
        return;
    const QVariant chave = DBLkpCmbEstab->KeyValue();
    // The company's own site first, then its active sites.
    pRetornaDataSetServer(CdsEstab, fSQLEstabelecimentosConvocacao(),
                          {{QStringLiteral("Nome"), EdNome_Cliente->text()}, {QStringLiteral("ID_Cliente"), fEmpresa()}});
    DBLkpCmbEstab->SetKeyValue(chave);
}

void TFrmPrinc_Convocacao::DBLkpCmbMedicoDropDown()
{
    if (CdsMedicos->Active() && CdsMedicos->RecordCount() > 1)
        return;
    pRetornaDataSetServer(CdsMedicos, fSQLMedicosConvocacao());
}

FiltrosConvocacao TFrmPrinc_Convocacao::fFiltros() const
{
    FiltrosConvocacao f;
    f.iCliente = fEmpresa();
    f.iLocal = fLocal();
    f.dtAte = CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->AsDate();
    f.bUltimoNoLocal = RbEstabSelecionado->isChecked();
    f.bSoClinicos = CkbSoClinicos->isChecked();
    f.bSemRetorno = fTextoLista(DM1->CdsCfgConn, "RetTrabConvoca") == QLatin1String("1");
    if (Tag(LbEmpresa_Unidade) == 1)
        f.iUsuarioEmpresas = fIDUsuarioLogado();
    return f;
}

void TFrmPrinc_Convocacao::BtnConvocarClick()
{
    const auto fim = qScopeGuard([this] { pEstadoControles(); });
    if (fConvocado())
        pNovaConvocacao();
    else
        pConvoca();
}

void TFrmPrinc_Convocacao::pConvoca()
{
    const int local = fLocal();
    if (local >= 0) {
        const QVariant mapa = CdsEstab->Lookup(QStringLiteral("ID_Local"), {local}, QStringLiteral("ID_MapRisco"));
        if (mapa.toInt() < 1)
            MsgBoxAbort(QStringLiteral("Estabelecimento sem PCMSO em vigência."));
    }
    if (DtpDta_Ate->Vazio() || CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->IsNull())
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da data final da convocação."));
    SetHint(LbDta_Ate, CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (fEmpresa() == 0
        && !Confirma(QStringLiteral("Essa operação convocará todos os funcionários do sistema, onde esse processo,"
                                    " dependendo do tamanho do banco de dados, poderá levar alguns minutos. Deseja"
                                    " realmente prosseguir?")))
        Abort();
    const FiltrosConvocacao filtros = fFiltros();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    pRetornaDataSetServer(CdsTemp, fSQLConvocacao(filtros), fValoresConvocacao(filtros));

    CdsConvocacao->DisableControls();
    CdsConvocacao->EmptyDataSet();
    pCopiaConvocacao(*CdsTemp, *CdsConvocacao);
    CdsTemp->Close();
    CdsFuncionarios->EmptyDataSet();
    if (CkbSemLotacao->isChecked()) {
        QVariantMap valores = fValoresConvocacao(filtros);
        valores.remove(QStringLiteral("Dta_Ate"));
        valores.remove(QStringLiteral("ID_Local"));
        pRetornaDataSetServer(CdsConv_SemLotacao, fSQLConvocacaoSemLotacao(filtros), valores);
        pIncluiSemLotacao(*CdsConv_SemLotacao, *CdsConvocacao);
    }
    CdsConvocacao->EnableControls();
    const ContagemConvocacao c = fContaConvocacao(*CdsConvocacao);
    pContador(LbMasculinos, c.iMasculinos);
    pContador(LbFemininos, c.iFemininos);
    pContador(LbTotalFunc, c.iFuncionarios);
    pContador(LbClinicos, c.iClinicos);
    pContador(LbComplementares, c.iComplementares);
    pContador(LbTotalExames, c.iExames);
    EdVlrClinicos->setText(fValorTela(CkbExibeValores->isChecked() ? c.vlrClinicos : 0));
    EdVlrComplementares->setText(fValorTela(CkbExibeValores->isChecked() ? c.vlrComplementares : 0));
    EdVlrTotal->setText(fValorTela(CkbExibeValores->isChecked() ? c.vlrClinicos + c.vlrComplementares : 0));
    SetTag(LbAudiometria, c.bAudiometria ? 1 : 0);
    SetTag(LbAcuidade, c.bAcuidade ? 1 : 0);
    BtnConvocar->setText(kNovaConvocacao);
}

void TFrmPrinc_Convocacao::pNovaConvocacao()
{
    if (!Confirma(QStringLiteral("Deseja gerar uma nova convocação?")))
        Abort();
    for (QLabel* l : {LbMasculinos, LbFemininos, LbTotalFunc, LbClinicos, LbComplementares, LbTotalExames})
        pContador(l, 0);
    for (QLineEdit* e : {EdVlrClinicos, EdVlrComplementares, EdVlrTotal})
        e->setText(fValorTela(0));
    SetTag(LbAudiometria, 0);
    SetTag(LbAcuidade, 0);
    BtnConvocar->setText(kConvocar);
    CmbImprimir->setCurrentIndex(0);
    DBLkpCmbMedico->SetKeyValue(QVariant());
    CdsDatas->Edit();
    CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->Clear();
    CdsDatas->Post();
    CdsConvocacao->SetIndexFieldNames(QString::fromLatin1(kIndiceConvocacao));
    CdsConvocacao->EmptyDataSet();
    CdsFuncionarios->EmptyDataSet();
    CdsExFisicoConv->EmptyDataSet();
    CdsConv_SemLotacao->Close();
    SetTag(BtnManutLista, 0);
}

void TFrmPrinc_Convocacao::pEstadoControles()
{
    const bool convocado = fConvocado();
    const bool livre = !convocado;
    const bool unidade = Tag(LbEmpresa_Unidade) == 1;
    LbPesqEmpresa->setEnabled(!unidade && livre);
    pHabEdit(EdID_Cliente, !unidade && livre);
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbEstab, DBLkpCmbClientes, DtpDta_Ate, CkbSemLotacao,
                                                     CkbSoClinicos, CkbExibeValores, RgpUltExame})
        w->setEnabled(livre);
    BtnImprimir->setEnabled(convocado);
    BtnExcel->setEnabled(convocado);
    CmbImprimir->setEnabled(convocado && fEmpresa() > 0 && fLocal() >= 0 && !unidade);
    BtnManutLista->setEnabled(CmbImprimir->isEnabled());
    if (!convocado) {
        for (QLineEdit* e : {EdVlrClinicos, EdVlrComplementares, EdVlrTotal})
            e->setText(fValorTela(0));
    }
    pHabilitaImpressao();
}

void TFrmPrinc_Convocacao::pHabilitaImpressao()
{
    if (!fConvocado()) {
        DBLkpCmbMedico->setEnabled(false);
        DtpDta_Exame->setEnabled(false);
        return;
    }
    if (CmbImprimir->isEnabled()) {
        const int item = CmbImprimir->currentIndex();
        BtnExcel->setEnabled(item == 0);
        bool imprime = item == 0 || item == 1 || item == 2 || item == 6;
        if (item == 3 || item == 4)
            imprime = Tag(LbAudiometria) == 1;
        else if (item == 5)
            imprime = Tag(LbAcuidade) == 1;
        BtnImprimir->setEnabled(imprime);
    }
    const int item = CmbImprimir->currentIndex();
    const bool medico = CmbImprimir->isEnabled() && BtnImprimir->isEnabled() && (item == 1 || item == 6);
    DBLkpCmbMedico->setEnabled(medico);
    DtpDta_Exame->setEnabled(medico);
    if (!medico) {
        DBLkpCmbMedico->SetKeyValue(QVariant());
        if (!CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->IsNull()) {
            CdsDatas->Edit();
            CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->Clear();
            CdsDatas->Post();
        }
    }
}

void TFrmPrinc_Convocacao::CmbImprimirChange() { pHabilitaImpressao(); }

void TFrmPrinc_Convocacao::BtnManutListaClick()
{
    if (CdsConvocacao->IsEmpty())
        return;
    if (CdsFuncionarios->IsEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        SetTag(BtnManutLista, fMontaFuncionariosConv(*CdsConvocacao, *CdsFuncionarios));
    }
    TFrmSelec_Convocacao dlg(CdsFuncionarios, CdsConvocacao, CdsConv_SemLotacao, Tag(BtnManutLista), this);
    CdsFuncionarios->First();
    ShowModal(&dlg);
    SetTag(BtnManutLista, dlg.Selecionados());
}

void TFrmPrinc_Convocacao::BtnImprimirClick()
{
    const int item = CmbImprimir->isEnabled() ? CmbImprimir->currentIndex() : 0;
    if (item > 0) {
        ImpressaoConvocacao opcoes;
        opcoes.iItem = item;
        opcoes.iMapRisco = CdsEstab->Lookup(QStringLiteral("ID_Local"), {fLocal()}, QStringLiteral("ID_MapRisco")).toInt();
        if (DBLkpCmbMedico->isEnabled())
            opcoes.iMedico = DBLkpCmbMedico->KeyValue().toInt();
        if (DtpDta_Exame->isEnabled() && !DtpDta_Exame->Vazio()
            && !CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->IsNull())
            opcoes.dtExame = CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->AsDate();
        pImprimeConvocacao(opcoes, *CdsConvocacao, *CdsExFisicoConv);
        return;
    }
    TQRFrm_Convocacao rel;
    const QImage logo = fLogoEmpresaLogada();
    if (BtnImprimir->text() == kListaEmpresas) {
        rel.pPreencheGeral(*CdsConvocacao, Hint(LbDta_Ate), LbEmpresa->text(), logo, Tag(LbMasculinos),
                           Tag(LbFemininos), Tag(LbTotalFunc));
        rel.QuickRepConvGeral->Preview();
    } else {
        rel.pPreencheDetalhada(*CdsConvocacao, CdsConv_SemLotacao, Hint(LbDta_Ate), LbEmpresa->text(), logo,
                               EdNome_Cliente->text(), EdCNPJ->text(), CkbExibeValores->isChecked());
        rel.QRCompositeReport1->Preview();
    }
}

void TFrmPrinc_Convocacao::BtnExcelClick()
{
    const QString indice = CdsConvocacao->IndexFieldNames();
    CdsConvocacao->SetIndexFieldNames(QStringLiteral("Nome_Funcionario"));
    const auto fim = qScopeGuard([this, indice] { CdsConvocacao->SetIndexFieldNames(indice); });
    fExportaExcelListagemConvocacao(QStringLiteral("Listagem de Convocação"), *CdsConvocacao, this);
}

} // namespace vemo

#include "moc_UPrinc_Convocacao.cpp"
