#pragma once
// rpt_aso: the occupational health certificate (ASO) of one attendance
// (Tag 0, parameters ID_Empresa;ID_Atendimento;0|1;, the last 1 printing
// without results), of the employees of a convocation (Tag 1,
// ID_MapRisco;ID_Medico;exam date;, the rows injected by the host into
// CdsConvocacao, one certificate per employee) or of one appointment (Tag 2,
// ID_Empresa;ID_Agendamento;).
//
// A certificate is the footer of the employee group QRGroupFunc (0 high,
// a new page each): the title band QRBandFooterFunc and its chain
// ChildBandEmpresa (client), ChildBandDadosEmpresa (workplace, employee,
// photo), ChildBand3 (risks), ChildBandExames (the exam table, 52 rows in
// two columns), ChildBandParecer (verdict and signatures). Exams beyond the
// 52 rows go on in continuation bands (ChildBandExamesCont1, ...) on further
// pages, with the same headings; their rows go on numbering
// (QRLbDscExam53, ...).

#include "UASOExames.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

#include <QHash>

#include <memory>

namespace vemo {
class Band;
class GroupBand;
class ReportControl;
class ReportImage;
class ReportLabel;
class ReportRichText;
class ReportShape;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ASO : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ASO();
    ~TQRFrm_ASO() override;

    ClientDataSet* CdsAtend;
    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsASOEmail;
    ClientDataSet* CdsMapRisco;
    ClientDataSet* CdsExames;
    ClientDataSet* CdsExamesConvoc;
    ClientDataSet* CdsAgRisco;
    Report* QuickRep1;

    Band* PageHeaderBand1;
    ReportLabel* QRLbFicha;
    ReportLabel* QRLbEmissao;
    ReportSysData* QRSysData1;
    GroupBand* QRGroupFunc;
    Band* QRBandFooterFunc;
    ReportLabel* QRLbFicha2;
    Band* ChildBandEmpresa;
    Band* ChildBandDadosEmpresa;
    Band* ChildBand3;
    Band* ChildBandExames;
    Band* ChildBandParecer;
    ReportLabel* QRLbExame;
    ReportLabel* QRLbDtaExame;
    ReportRichText* QRRichRiscos;
    ReportShape* QRShapeFoto;
    ReportImage* QRImgFoto;
    ReportImage* ImgAssinatura_MedCoord;
    ReportImage* ImgAssinatura_MedExam;
    ReportRichText* QRRichRespTecnico;
    ReportSysData* QRSysDataNro_Pagina;

private:
    // A table of 52 exam rows (the certificate's, or a continuation).
    struct LinhaTabela {
        ReportLabel* Procedimento;
        ReportLabel* Data;
        ReportLabel* Validade;
    };
    struct Tabela {
        Band* Banda;
        QList<LinhaTabela> Linhas;
    };
    // A block of controls at the foot of the certificate that moves as one.
    struct Bloco {
        QList<ReportControl*> Controles;
        QList<double> Deslocamentos; // from the block's left
        void Move(double dEsquerda) const;
    };

    void QuickRep1BeforePrint(Report& r);
    void carregaAtendimento();
    void carregaConvocacao();
    void carregaAgendamento();
    void PageHeaderBand1BeforePrint();
    void QRGroupFuncBeforePrint();
    void QRBandFooterFuncBeforePrint();

    void limpa();
    void empresa(ClientDataSet* d);
    void funcionario(ClientDataSet* d);
    void pcarregaFotoFuncionario(ClientDataSet* d);
    void pRiscos(ClientDataSet* d);
    void pExames(ClientDataSet* d);
    void pParecer(ClientDataSet* d);
    void pMedicoExaminador(ClientDataSet* d);
    void pAssinaturaMedicos(ClientDataSet* d);

    // The exam table's rows: emptied, and one placed at the row counter.
    void limpaExames();
    void poeExame(const LinhaExameASO& Linha);
    Tabela& tabela(int iIndice);
    Tabela criaTabela(Band* Banda, int iPrimeira);
    void ajustaTabelas();

    // The dataset of the certificate's row, and of its company and doctors.
    ClientDataSet* dados() const;
    ClientDataSet* empresaMedicos() const;
    ReportLabel* lb(const char* nome) const;
    void texto(const char* nome, const QString& valor) const;

    RotulosFicha m_rotulos;
    QList<Tabela> m_tabelas;
    Bloco m_blocoCoord;
    Bloco m_blocoExam;
    Bloco m_blocoFunc;
    QList<ReportControl*> m_colunasInscricao; // move 145 without a photo
    QList<ReportControl*> m_colunasPessoais;  // move 30 without a photo
    bool m_semFoto = false;
    QHash<QString, QString> m_riscos; // risk text by map, environment and position
    std::unique_ptr<ExamesVariantesASO> m_exames;
};

} // namespace vemo::packs
