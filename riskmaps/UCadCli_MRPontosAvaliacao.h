#pragma once
// TFrmCadCli_MRPontosAvaliacao: one evaluation point of a risk (the place
// evaluated, the level found, the PPE's attenuation, the corrected level,
// the daily exposure, the tolerated time, the dose of a noise and the
// monitoring consideration), on the risk editor's current point (DsLinha
// bound to its point list, never moved). The opener says the agent's limit
// kind and its unit's eSocial code (pAbreSobre), shows it modally (1 saved,
// 2 cancelled) and, after a new point was saved, finds it again by its
// place (DescricaoGravada). The corrected level is the level less the
// attenuation, worked out again whenever either is left and before the
// point is posted (and by the server whatever it is sent).

#include "core/UCadastro.h"

class QComboBox;
class QLabel;

namespace vemo {

class DBEdit;

class TFrmCadCli_MRPontosAvaliacao : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRPontosAvaliacao(QWidget* parent = nullptr);

    // The agent's limit kind (0 a maximum, else a minimum required) and the
    // eSocial code of the risk's unit (null when it has none).
    void pAbreSobre(int iTipo_Limite, const QVariant& vUnMed);

    QLabel* LbModulo;
    DBEdit* DBEdID;
    DBEdit* DBEdDescricao;
    DBEdit* DBEdNivel_Obtido;
    DBEdit* DBEdAtenuacao;
    DBEdit* DBEdCorrigido;
    DBEdit* DBEdExposicao_Diaria;
    DBEdit* DBEdLimite_Tolerancia;
    QLabel* LbDose;
    DBEdit* DBEdDose;
    QLabel* LbConsideracao;
    QComboBox* CmbConsideracao;

    void CmbConsideracaoChange(int iItem);
    // Leaving the level or the attenuation.
    void pCorrige();

    // A new point saved by "Confirmar": its place, by which the opener finds
    // it again; empty when no new point was saved.
    QString DescricaoGravada() const { return m_descricaoGravada; }

protected:
    void pValidaLinha() override;
    void FormShow() override;

private:
    int m_tipoLimite = 0;
    QVariant m_unMed;
    QString m_descricaoGravada;
    bool m_novo = false;
};

} // namespace vemo
